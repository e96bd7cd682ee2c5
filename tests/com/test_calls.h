// ITestCalls (tests/com/fixtures/test_calls.idl) in C++, and TestCalls, a
// plain implementation the dispatcher calls through its real virtual table.
#pragma once

#include <map>
#include <string>

#include "platform/com/com.h"

inline constexpr GUID IID_ITestCalls = {
    0x6C0F5A52, 0x3E4B, 0x4C1D, {0x9A, 0x8E, 0x2B, 0x7F, 0x1D, 0x0C, 0x9E, 0x31}};

// The methods follow IUnknown's three slots in declaration order, so join is slot 3. Type
// information that reaches TestCalls through its virtual table must list the methods in this same
// order.
struct ITestCalls : IUnknown {
  virtual HRESULT join(BSTR text, int number, BSTR* result) = 0;
  virtual HRESULT addDays(DATE date, int days, DATE* result) = 0;
  virtual HRESULT describe(int a, DATE b, BSTR c, DATE d, int e, int f, int g, BSTR* result) = 0;
  virtual HRESULT keep(IDispatch* callback) = 0;
  virtual HRESULT kept(IDispatch** callback) = 0;
  virtual HRESULT size(int* result) = 0;
  virtual HRESULT fail(int code) = 0;
  virtual HRESULT clear() = 0;
  virtual HRESULT readInto(int* value) = 0;
  virtual HRESULT get_label(BSTR* value) = 0;
  virtual HRESULT put_label(BSTR value) = 0;
  virtual HRESULT get_item(int index, BSTR* value) = 0;
  virtual HRESULT put_item(int index, BSTR value) = 0;

 protected:
  // Protected and non-virtual, so the object can't be deleted through an interface pointer.
  ~ITestCalls() = default;
};

// Lives on the test's stack; reference counting is not what it tests.
class TestCalls final : public ITestCalls {
 public:
  TestCalls() = default;
  TestCalls(const TestCalls&) = delete;
  TestCalls& operator=(const TestCalls&) = delete;
  ~TestCalls();

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }

  HRESULT join(BSTR text, int number, BSTR* result) override;
  HRESULT addDays(DATE date, int days, DATE* result) override;
  HRESULT describe(int a, DATE b, BSTR c, DATE d, int e, int f, int g, BSTR* result) override;
  HRESULT keep(IDispatch* callback) override;
  HRESULT kept(IDispatch** callback) override;
  HRESULT size(int* result) override;
  HRESULT fail(int code) override;
  HRESULT clear() override;
  HRESULT readInto(int* value) override;
  HRESULT get_label(BSTR* value) override;
  HRESULT put_label(BSTR value) override;
  HRESULT get_item(int index, BSTR* value) override;
  HRESULT put_item(int index, BSTR value) override;

  // The pointer the type information's Invoke takes.
  void* instance() { return static_cast<ITestCalls*>(this); }

 private:
  // Starts as "initial" so that a read before any write has known text.
  std::u16string label_ = u"initial";
  // Indexed by any int; only the indices written or read have entries.
  std::map<int, std::u16string> items_;
  // Holds one reference, taken in keep and given up on replacement or in the destructor.
  IDispatch* kept_ = nullptr;
};
