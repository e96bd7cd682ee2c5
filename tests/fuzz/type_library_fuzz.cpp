// "zelvo.tlb" lies beside the program where anything may replace it: any
// bytes must either be refused or load into a library whose names and
// identifiers agree with the file, and a loaded description written out
// again must read back the same.
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/com/com.h"
#include "platform/abi/text_conversion.h"
#include "platform/com/typelib/type_library.h"
#include "platform/com/typelib/type_library_file.h"
#include "tests/fuzz/fuzz_check.h"

namespace {
using namespace platform::typelib;
using Json = nlohmann::json;

std::string guidText(const GUID& g) {
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.Data1,
                g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

const char* typeName(ValueType type) {
  switch (type) {
    case ValueType::text:
      return "BSTR";
    case ValueType::date:
      return "DATE";
    case ValueType::dispatch:
      return "IDispatch";
    default:
      return "INT";
  }
}

const char* directionName(Direction direction) {
  switch (direction) {
    case Direction::out:
      return "out";
    case Direction::retval:
      return "retval";
    default:
      return "in";
  }
}

const char* kindName(MemberKind kind) {
  switch (kind) {
    case MemberKind::propertyGet:
      return "propget";
    case MemberKind::propertyPut:
      return "propput";
    default:
      return "method";
  }
}

std::string utf8(const std::u16string& text) { return platform::utf16ToUtf8(text); }

// The file the compiler would write for the library; false when a name,
// once its bad bytes are replaced, is longer than a file may carry.
bool writeBack(const Library& library, std::string& text) {
  bool fits = true;
  auto name = [&](const std::u16string& n) {
    std::string written = utf8(n);
    fits = fits && written.size() <= 1024;
    return written;
  };
  Json interfaces = Json::array();
  for (const Interface& interface : library.interfaces) {
    Json members = Json::array();
    for (const Member& member : interface.members) {
      Json params = Json::array();
      for (const Parameter& p : member.parameters) {
        params.push_back({{"name", name(p.name)},
                          {"type", typeName(p.type)},
                          {"direction", directionName(p.direction)}});
      }
      members.push_back({{"name", name(member.name)},
                         {"kind", kindName(member.kind)},
                         {"dispid", member.id},
                         {"slot", member.slot},
                         {"params", params}});
    }
    interfaces.push_back(
        {{"name", name(interface.name)}, {"uuid", guidText(interface.iid)}, {"members", members}});
  }
  const Json file{{"format", fileFormat},
                  {"version", fileVersion},
                  {"library", utf8(library.name)},
                  {"interfaces", interfaces}};
  text = file.dump(2);
  return fits;
}

bool sameLibrary(const Library& a, const Library& b) {
  if (a.name != b.name || a.interfaces.size() != b.interfaces.size()) return false;
  for (std::size_t i = 0; i < a.interfaces.size(); ++i) {
    const Interface& x = a.interfaces[i];
    const Interface& y = b.interfaces[i];
    if (x.name != y.name || !(x.iid == y.iid) || x.members.size() != y.members.size()) return false;
    for (std::size_t m = 0; m < x.members.size(); ++m) {
      const Member& p = x.members[m];
      const Member& q = y.members[m];
      if (p.name != q.name || p.id != q.id || p.kind != q.kind || p.slot != q.slot ||
          p.parameters.size() != q.parameters.size()) {
        return false;
      }
      for (std::size_t k = 0; k < p.parameters.size(); ++k) {
        const Parameter& r = p.parameters[k];
        const Parameter& s = q.parameters[k];
        if (r.name != s.name || r.type != s.type || r.direction != s.direction) return false;
      }
    }
  }
  return true;
}

// Names lead to the identifiers the file gives them, whatever their case.
void checkNames(ITypeInfo* typeInfo, const Interface& interface) {
  for (const Member& member : interface.members) {
    std::u16string upper = member.name;
    for (char16_t& c : upper) {
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    for (std::u16string* name : {const_cast<std::u16string*>(&member.name), &upper}) {
      std::vector<LPOLESTR> names{name->data()};
      std::vector<std::u16string> parameterNames;
      for (const Parameter& p : member.parameters) parameterNames.push_back(p.name);
      for (std::u16string& p : parameterNames) names.push_back(p.data());
      std::vector<MEMBERID> ids(names.size(), 12345);
      // Embedded zero characters end a name as the caller passes it.
      const bool cut = name->find(u'\0') != std::u16string::npos;
      const HRESULT hr =
          typeInfo->GetIDsOfNames(names.data(), static_cast<UINT>(names.size()), ids.data());
      if (cut) continue;
      FUZZ_CHECK(ids[0] == member.id);
      bool allFound = true;
      for (std::size_t k = 1; k < ids.size(); ++k) {
        const std::u16string_view given(names[k]);  // up to a zero character
        if (ids[k] == DISPID_UNKNOWN) {
          // Only a name cut short by a zero character can be missing.
          FUZZ_CHECK(given.size() != parameterNames[k - 1].size());
          allFound = false;
          continue;
        }
        // A parameter's identifier is its position in a member of that identifier.
        bool named = false;
        for (const Member& half : interface.members) {
          if (half.id == member.id && ids[k] >= 0 &&
              static_cast<std::size_t>(ids[k]) < half.parameters.size()) {
            named =
                named || sameName(half.parameters[static_cast<std::size_t>(ids[k])].name, given);
          }
        }
        FUZZ_CHECK(named);
      }
      FUZZ_CHECK(allFound ? hr == S_OK : hr == DISP_E_UNKNOWNNAME);
    }
  }
  // Flags that reach no member are refused before any argument is looked at.
  int instance = 0;
  for (const Member& member : interface.members) {
    FUZZ_CHECK(typeInfo->Invoke(&instance, member.id, 0, nullptr, nullptr, nullptr, nullptr) ==
               E_INVALIDARG);
  }
}

void checkLoaded(const Library& library) {
  platform::TypeLibrary* loaded = platform::TypeLibrary::create(library);
  FUZZ_CHECK(loaded != nullptr);
  for (const Interface& interface : library.interfaces) {
    ITypeInfo* typeInfo = nullptr;
    FUZZ_CHECK(loaded->GetTypeInfoOfGuid(interface.iid, &typeInfo) == S_OK && typeInfo);
    checkNames(typeInfo, interface);
    typeInfo->Release();
  }
  loaded->Release();
}

const std::string& scratchFile() {
  static const std::string path = [] {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string made = (base / ("zelvo-tlb-fuzz-" + std::to_string(getpid()) + ".tlb")).string();
    std::atexit([] { std::remove(scratchFile().c_str()); });
    return made;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto library = libraryFromText(text);

  // The file as LoadTypeLib finds it agrees with the text it holds.
  {
    std::ofstream(scratchFile(), std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(size));
    const std::u16string path = platform::utf8ToUtf16(scratchFile());
    ITypeLib* fromFile = nullptr;
    const HRESULT hr = LoadTypeLib(path.c_str(), &fromFile);
    FUZZ_CHECK(library ? hr == S_OK && fromFile : hr == TYPE_E_UNSUPFORMAT && !fromFile);
    if (fromFile) fromFile->Release();
  }
  if (!library) return 0;

  FUZZ_CHECK(isConsistent(*library));
  for (const Interface& interface : library->interfaces) {
    for (const Member& member : interface.members) {
      FUZZ_CHECK(member.id != DISPID_UNKNOWN && member.slot >= 3 && member.slot <= highestSlot);
      FUZZ_CHECK(member.parameters.size() <= maximumParameters);
    }
  }
  checkLoaded(*library);

  std::string written;
  if (writeBack(*library, written)) {
    const auto again = libraryFromText(written);
    FUZZ_CHECK(again && sameLibrary(*library, *again));
  }
  return 0;
}
