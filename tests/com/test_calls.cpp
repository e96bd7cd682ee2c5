/*
 * Implements TestCalls. Each method builds its answer from its arguments, or from the object's
 * label, item map and kept callback, so a test can see exactly what arrived through the
 * dispatcher.
 */
#include "tests/com/test_calls.h"

#include <cstdio>

#include "tests/com/com_test_support.h"

namespace {
BSTR allocate(const std::u16string& text) {
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Formats with %g; ints pass through double, so 7 becomes "7" and 36526.5 stays "36526.5".
std::u16string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}
}  // namespace

TestCalls::~TestCalls() {
  if (kept_) kept_->Release();
}

// Adds no reference, which matches the fixed AddRef and Release results.
HRESULT TestCalls::QueryInterface(REFIID riid, void** object) {
  if (riid == IID_IUnknown || riid == IID_ITestCalls) {
    *object = static_cast<ITestCalls*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT TestCalls::join(BSTR text, int value, BSTR* result) {
  *result = allocate(comtest::textOf(text) + number(value));
  return S_OK;
}

HRESULT TestCalls::addDays(DATE date, int days, DATE* result) {
  *result = date + days;
  return S_OK;
}

HRESULT TestCalls::describe(int a, DATE b, BSTR c, DATE d, int e, int f, int g, BSTR* result) {
  *result = allocate(number(a) + u"|" + number(b) + u"|" + comtest::textOf(c) + u"|" + number(d) +
                     u"|" + number(e) + u"|" + number(f) + u"|" + number(g));
  return S_OK;
}

// Adds a reference to the new callback before releasing the old one, so keeping the same callback
// twice never drops it to zero in between. A null callback just clears the kept one.
HRESULT TestCalls::keep(IDispatch* callback) {
  if (callback) callback->AddRef();
  if (kept_) kept_->Release();
  kept_ = callback;
  return S_OK;
}

// Hands out an added reference that the caller must release, or null when nothing is kept.
HRESULT TestCalls::kept(IDispatch** callback) {
  if (kept_) kept_->AddRef();
  *callback = kept_;
  return S_OK;
}

HRESULT TestCalls::size(int* result) {
  *result = static_cast<int>(items_.size());
  return S_OK;
}

// Returns any code unchanged, so a test can make a call fail with an HRESULT it chooses.
HRESULT TestCalls::fail(int code) { return static_cast<HRESULT>(code); }

HRESULT TestCalls::clear() {
  items_.clear();
  return S_OK;
}

HRESULT TestCalls::readInto(int* value) {
  *value = 4321;
  return S_OK;
}

HRESULT TestCalls::get_label(BSTR* value) {
  *value = allocate(label_);
  return S_OK;
}

HRESULT TestCalls::put_label(BSTR value) {
  label_ = comtest::textOf(value);
  return S_OK;
}

// operator[] inserts an empty entry for an unset index, so get_item(2) on an empty map gives "[2]
// " and size then counts 1.
HRESULT TestCalls::get_item(int index, BSTR* value) {
  *value = allocate(u"[" + number(index) + u"] " + items_[index]);
  return S_OK;
}

HRESULT TestCalls::put_item(int index, BSTR value) {
  items_[index] = comtest::textOf(value);
  return S_OK;
}
