// Reads the JSON of a type library file into the model, checking each field's
// type and range, so that no input can reach the dispatcher half-formed.
#include <nlohmann/json.hpp>

#include "platform/abi/guid_text.h"
#include "platform/abi/text_conversion.h"
#include "platform/com/typelib/type_library_file.h"

namespace platform::typelib {
namespace {
using Json = nlohmann::json;

// The JSON parser is iterative, but a bound on nesting keeps a crafted file
// from building a deep tree at all; a valid file nests five levels.
constexpr int maximumNesting = 16;

// Scans the raw text before parsing, counting brackets only outside strings; a backslash skips the
// next character, so an escaped quote does not end a string. For example {"a":[{}]} peaks at depth
// 3, and a seventeenth open bracket rejects the text.
bool isNestingBounded(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maximumNesting) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// Null when the key is absent; every caller has already checked that object is a JSON object.
const Json* field(const Json& object, const char* name) {
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

bool readText(const Json& object, const char* name, std::string& value) {
  const Json* item = field(object, name);
  if (!item || !item->is_string()) return false;
  value = item->get<std::string>();
  return true;
}

bool readName(const Json& object, std::u16string& name) {
  std::string text;
  // The limit counts UTF-8 bytes, before conversion; an empty name is refused, while the library
  // name read in readLibrary may be empty.
  if (!readText(object, "name", text) || text.empty() || text.size() > 1024) return false;
  name = utf8ToUtf16(text);
  return true;
}

bool readInteger(const Json& object, const char* name, std::int64_t lowest, std::int64_t highest,
                 std::int64_t& value) {
  const Json* item = field(object, name);
  if (!item) return false;
  // Unsigned values are compared with highest before the cast, so a number above the signed 64-bit
  // range cannot wrap into range; a dispid of 4294967295 fails here against INT32_MAX. A
  // fractional or string value passes neither integer test and fails.
  if (item->is_number_unsigned()) {
    const auto number = item->get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(highest)) return false;
    value = static_cast<std::int64_t>(number);
  } else if (item->is_number_integer()) {
    value = item->get<std::int64_t>();
  } else {
    return false;
  }
  return value >= lowest && value <= highest;
}

const Json* readArray(const Json& object, const char* name) {
  const Json* item = field(object, name);
  return item && item->is_array() ? item : nullptr;
}

bool readParameter(const Json& json, Parameter& parameter) {
  std::string type;
  std::string direction;
  if (!json.is_object() || !readName(json, parameter.name)) return false;
  if (!readText(json, "type", type) || !readText(json, "direction", direction)) return false;
  // Spellings are matched exactly and case-sensitively; any other type or direction fails the
  // whole file.
  if (type == "BSTR")
    parameter.type = ValueType::text;
  else if (type == "INT")
    parameter.type = ValueType::integer;
  else if (type == "DATE")
    parameter.type = ValueType::date;
  else if (type == "IDispatch")
    parameter.type = ValueType::dispatch;
  else
    return false;
  if (direction == "in")
    parameter.direction = Direction::in;
  else if (direction == "out")
    parameter.direction = Direction::out;
  else if (direction == "retval")
    parameter.direction = Direction::retval;
  else
    return false;
  return true;
}

bool readKind(const Json& json, MemberKind& kind) {
  std::string text;
  if (!readText(json, "kind", text)) return false;
  if (text == "method")
    kind = MemberKind::method;
  else if (text == "propget")
    kind = MemberKind::propertyGet;
  else if (text == "propput")
    kind = MemberKind::propertyPut;
  else
    return false;
  return true;
}

bool readMember(const Json& json, Member& member) {
  std::int64_t id = 0;
  std::int64_t slot = 0;
  if (!json.is_object() || !readName(json, member.name) || !readKind(json, member.kind))
    return false;
  // GetIDsOfNames reports a name not found with DISPID_UNKNOWN, so that value is refused as a
  // member identifier.
  if (!readInteger(json, "dispid", INT32_MIN, INT32_MAX, id) || id == DISPID_UNKNOWN) return false;
  // Slots 0 to 2 hold IUnknown's three methods, which come first in every interface table declared
  // here, so a member's slot starts at 3.
  if (!readInteger(json, "slot", 3, highestSlot, slot)) return false;
  member.id = static_cast<DISPID>(id);
  member.slot = static_cast<unsigned>(slot);
  const Json* parameters = readArray(json, "params");
  // params must be present, even when empty, and hold at most maximumParameters entries.
  if (!parameters || parameters->size() > maximumParameters) return false;
  for (const Json& item : *parameters) {
    // The entry is appended before it is filled; on failure the whole library is discarded, so a
    // half-read entry never escapes.
    if (!readParameter(item, member.parameters.emplace_back())) return false;
  }
  return true;
}

bool readInterface(const Json& json, Interface& interface) {
  std::string uuid;
  if (!json.is_object() || !readName(json, interface.name) || !readText(json, "uuid", uuid))
    return false;
  const auto iid = guidFromText(uuid);
  const Json* members = readArray(json, "members");
  // A malformed uuid, a missing members array or more than highestSlot members rejects the
  // interface before any member is read.
  if (!iid || !members || members->size() > highestSlot) return false;
  interface.iid = *iid;
  for (const Json& item : *members) {
    if (!readMember(item, interface.members.emplace_back())) return false;
  }
  return true;
}

bool readLibrary(const Json& json, Library& library) {
  std::string format;
  std::int64_t version = 0;
  if (!json.is_object() || !readText(json, "format", format) || format != fileFormat) return false;
  // lowest and highest are both fileVersion, so only that exact version is read.
  if (!readInteger(json, "version", fileVersion, fileVersion, version)) return false;
  std::string name;
  if (!readText(json, "library", name)) return false;
  library.name = utf8ToUtf16(name);
  const Json* interfaces = readArray(json, "interfaces");
  // At most 256 interfaces; each is read in full before the next.
  if (!interfaces || interfaces->size() > 256) return false;
  for (const Json& item : *interfaces) {
    if (!readInterface(item, library.interfaces.emplace_back())) return false;
  }
  return true;
}
}  // namespace

std::optional<Library> libraryFromText(std::string_view text) {
  // The cheap size and nesting checks run before the parser builds anything.
  if (text.size() > maximumFileBytes || !isNestingBounded(text)) return std::nullopt;
  try {
    // With exceptions off, a syntax error gives a discarded value instead of throwing.
    const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return std::nullopt;
    Library library;
    // Field-by-field reading comes first, then the cross-member checks of isConsistent on the
    // complete model.
    if (!readLibrary(json, library) || !isConsistent(library)) return std::nullopt;
    return library;
  } catch (const std::exception&) {  // out of memory, or a value of an unexpected kind
    return std::nullopt;
  }
}
}  // namespace platform::typelib
