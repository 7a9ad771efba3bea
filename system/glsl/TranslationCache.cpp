#include "system/glsl/TranslationCache.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace xlat {

namespace {

constexpr const char* kMagic = "velmora-xlat-cache 1";

struct Settings {
    std::mutex mutex;
    std::string directory;
};

Settings& settings() {
    static auto* instance = new Settings();
    return *instance;
}

std::string directory() {
    std::lock_guard lock(settings().mutex);
    return settings().directory;
}

// The GNU build id of the binary this code is linked into: it changes with
// every link, so a changed translator never reads an older build's files.
std::string buildId() {
    static const std::string id = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&buildId), &info) == 0) return std::string();
        struct Search {
            const void* base;
            std::string id;
        } search{info.dli_fbase, {}};
        dl_iterate_phdr(
            [](dl_phdr_info* object, size_t, void* data) {
                auto* s = static_cast<Search*>(data);
                for (int i = 0; i < object->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& header = object->dlpi_phdr[i];
                    if (header.p_type != PT_LOAD || header.p_offset != 0) continue;
                    if (reinterpret_cast<const void*>(object->dlpi_addr + header.p_vaddr) !=
                        s->base) {
                        return 0;
                    }
                }
                for (int i = 0; i < object->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& header = object->dlpi_phdr[i];
                    if (header.p_type != PT_NOTE) continue;
                    const auto* at =
                        reinterpret_cast<const uint8_t*>(object->dlpi_addr + header.p_vaddr);
                    const uint8_t* end = at + header.p_memsz;
                    while (at + sizeof(ElfW(Nhdr)) <= end) {
                        const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
                        const uint8_t* name = at + sizeof(ElfW(Nhdr));
                        const uint8_t* desc = name + ((note->n_namesz + 3) & ~3u);
                        if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
                            std::memcmp(name, "GNU", 4) == 0) {
                            static const char digits[] = "0123456789abcdef";
                            for (uint32_t b = 0; b < note->n_descsz; ++b) {
                                s->id += digits[desc[b] >> 4];
                                s->id += digits[desc[b] & 15];
                            }
                            return 1;
                        }
                        at = desc + ((note->n_descsz + 3) & ~3u);
                    }
                }
                return 1;
            },
            &search);
        return search.id;
    }();
    return id;
}

std::string fileName(Stage stage, std::string_view source) {
    const XXH128_hash_t hash =
        XXH3_128bits_withSeed(source.data(), source.size(), stage == Stage::Vertex ? 1 : 2);
    char name[48];
    std::snprintf(name, sizeof name, "%016llx%016llx.xlat",
                  static_cast<unsigned long long>(hash.high64),
                  static_cast<unsigned long long>(hash.low64));
    return name;
}

void writeText(std::ostream& out, std::string_view text) {
    out << text.size() << '\n';
    out.write(text.data(), std::streamsize(text.size()));
    out << '\n';
}

bool readText(std::istream& in, std::string& text) {
    size_t size = 0;
    if (!(in >> size) || in.get() != '\n' || size > (64u << 20)) return false;
    text.resize(size);
    in.read(text.data(), std::streamsize(size));
    return bool(in) && in.get() == '\n';
}

void writeList(std::ostream& out, const std::vector<VariableDesc>& list) {
    out << list.size() << '\n';
    for (const VariableDesc& d : list) {
        writeText(out, d.name);
        out << int(d.type) << ' ' << int(d.precision) << ' ' << d.vectorSize << ' ' << d.matrixSize
            << ' ' << d.arraySize << ' ' << d.location << '\n';
    }
}

bool readList(std::istream& in, std::vector<VariableDesc>& list) {
    size_t count = 0;
    if (!(in >> count) || in.get() != '\n' || count > 4096) return false;
    list.resize(count);
    for (VariableDesc& d : list) {
        int type = 0, precision = 0;
        if (!readText(in, d.name) ||
            !(in >> type >> precision >> d.vectorSize >> d.matrixSize >> d.arraySize >>
              d.location) ||
            in.get() != '\n') {
            return false;
        }
        d.type = static_cast<BasicType>(type);
        d.precision = static_cast<Precision>(precision);
    }
    return true;
}

}  // namespace

void TranslationCache::setDirectory(const std::string& directory) {
    std::lock_guard lock(settings().mutex);
    settings().directory = directory;
}

std::optional<Translation> TranslationCache::load(Stage stage, std::string_view source,
                                                  std::string& warnings) {
    const std::string folder = directory();
    if (folder.empty()) return std::nullopt;
    std::ifstream in(std::filesystem::path(folder) / fileName(stage, source), std::ios::binary);
    if (!in) return std::nullopt;
    std::string magic, build, cachedSource, cachedWarnings;
    Translation t;
    if (!std::getline(in, magic) || magic != kMagic || !std::getline(in, build) ||
        build != buildId() || !readText(in, cachedSource) || cachedSource != source ||
        !readText(in, cachedWarnings) || !readText(in, t.output) || !readText(in, t.log) ||
        !readList(in, t.inputs) || !readList(in, t.uniforms) || !readList(in, t.textures) ||
        !(in >> t.uniformTotalSize)) {
        return std::nullopt;
    }
    warnings = std::move(cachedWarnings);
    return t;
}

void TranslationCache::store(Stage stage, std::string_view source, const Translation& translation,
                             const std::string& warnings) {
    const std::string folder = directory();
    if (folder.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return;
    std::ostringstream out;
    out << kMagic << '\n' << buildId() << '\n';
    writeText(out, source);
    writeText(out, warnings);
    writeText(out, translation.output);
    writeText(out, translation.log);
    writeList(out, translation.inputs);
    writeList(out, translation.uniforms);
    writeList(out, translation.textures);
    out << translation.uniformTotalSize << '\n';
    // Written aside and renamed, so that a reader never sees half a file.
    const std::filesystem::path target = std::filesystem::path(folder) / fileName(stage, source);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%ld.part", static_cast<long>(getpid()));
    std::filesystem::path partial = target;
    partial += suffix;
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file) return;
        const std::string bytes = out.str();
        file.write(bytes.data(), std::streamsize(bytes.size()));
        if (!file) {
            file.close();
            std::filesystem::remove(partial, error);
            return;
        }
    }
    std::filesystem::rename(partial, target, error);
    if (error) std::filesystem::remove(partial, error);
}

}  // namespace xlat
