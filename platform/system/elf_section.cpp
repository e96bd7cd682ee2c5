#include "platform/system/elf_section.h"

#include <elf.h>

#include <bit>
#include <cstring>
#include <fstream>

namespace {

class FileBytes {
 public:
  explicit FileBytes(const std::string& path) : file_(path, std::ios::binary) {
    if (!file_) return;
    file_.seekg(0, std::ios::end);
    const auto end = file_.tellg();
    size_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
  }

  // Reads count bytes at offset; false when they are not all in the file.
  bool read(std::uint64_t offset, void* target, std::uint64_t count) {
    if (offset > size_ || count > size_ - offset) return false;
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(static_cast<char*>(target), static_cast<std::streamsize>(count));
    return static_cast<std::uint64_t>(file_.gcount()) == count;
  }

  std::uint64_t size() const { return size_; }

 private:
  std::ifstream file_;
  std::uint64_t size_ = 0;
};

template <typename Header, typename Section>
std::optional<std::vector<Section>> sectionHeaders(FileBytes& file, const Header& header,
                                                   std::uint32_t& namesIndex) {
  if (header.e_shoff == 0 || header.e_shentsize != sizeof(Section)) return std::nullopt;
  std::uint64_t count = header.e_shnum;
  namesIndex = header.e_shstrndx;
  // Files with many sections keep the real count and index in section 0.
  if (count == 0 || namesIndex == SHN_XINDEX) {
    Section first{};
    if (!file.read(header.e_shoff, &first, sizeof first)) return std::nullopt;
    if (count == 0) count = first.sh_size;
    if (namesIndex == SHN_XINDEX) namesIndex = first.sh_link;
  }
  if (count == 0 || count > file.size() / sizeof(Section)) return std::nullopt;
  std::vector<Section> sections(count);
  if (!file.read(header.e_shoff, sections.data(), count * sizeof(Section))) return std::nullopt;
  if (namesIndex >= count) return std::nullopt;
  return sections;
}

template <typename Section>
std::optional<std::vector<std::uint8_t>> contents(FileBytes& file, const Section& section) {
  if (section.sh_type == SHT_NOBITS || section.sh_size > file.size()) return std::nullopt;
  std::vector<std::uint8_t> bytes(section.sh_size);
  if (!file.read(section.sh_offset, bytes.data(), bytes.size())) return std::nullopt;
  return bytes;
}

template <typename Header, typename Section>
std::optional<std::vector<std::uint8_t>> findSection(FileBytes& file, std::string_view wanted) {
  Header header{};
  if (!file.read(0, &header, sizeof header)) return std::nullopt;
  std::uint32_t namesIndex = 0;
  const auto sections = sectionHeaders<Header, Section>(file, header, namesIndex);
  if (!sections) return std::nullopt;
  const auto names = contents(file, (*sections)[namesIndex]);
  if (!names) return std::nullopt;
  for (const auto& section : *sections) {
    if (section.sh_name >= names->size()) continue;
    const auto* start = reinterpret_cast<const char*>(names->data()) + section.sh_name;
    const std::size_t room = names->size() - section.sh_name;
    if (std::string_view(start, strnlen(start, room)) == wanted) return contents(file, section);
  }
  return std::nullopt;
}

constexpr unsigned char nativeByteOrder =
    std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

}  // namespace

namespace platform {
std::optional<std::vector<std::uint8_t>> readElfSection(const std::string& path,
                                                        std::string_view sectionName) {
  FileBytes file(path);
  unsigned char ident[EI_NIDENT] = {};
  if (!file.read(0, ident, sizeof ident)) return std::nullopt;
  if (std::memcmp(ident, ELFMAG, SELFMAG) != 0 || ident[EI_DATA] != nativeByteOrder) {
    return std::nullopt;
  }
  if (ident[EI_CLASS] == ELFCLASS64) return findSection<Elf64_Ehdr, Elf64_Shdr>(file, sectionName);
  if (ident[EI_CLASS] == ELFCLASS32) return findSection<Elf32_Ehdr, Elf32_Shdr>(file, sectionName);
  return std::nullopt;
}
}  // namespace platform
