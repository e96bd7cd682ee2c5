// A small scriptable object for the browser tests, so they test the browser
// layer alone: methods Add(a, b), Echo(value), Fail() and Later(function),
// the property Text, the indexed property Item[index] and the date Stamp.
// It remembers the type of the last value Echo received and the function
// Later received.
#pragma once

#include <map>
#include <string>

#include "platform/webview/interface/com_object.h"
#include "platform/webview/interface/com_ref.h"

namespace webview_test {

class SampleObject final : public platform::webview::ComObject<IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override;
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override;

  VARTYPE lastEchoType = VT_EMPTY;
  platform::webview::ComRef<IDispatch> laterFunction;

 private:
  HRESULT method(DISPID id, DISPPARAMS& params, VARIANT* result);
  HRESULT propertyGet(DISPID id, DISPPARAMS& params, VARIANT* result);
  HRESULT propertyPut(DISPID id, DISPPARAMS& params);

  std::u16string text_ = u"initial";
  std::map<int, std::u16string> items_;
  DATE stamp_ = 0;
};

}  // namespace webview_test
