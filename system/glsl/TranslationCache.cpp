#include "system/glsl/TranslationCache.h"

#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace xlat {

namespace {

constexpr const char* kMagic = "velmora-xlat-cache 1";

struct Settings {
    std::mutex mutex;
    std::string directory;
    std::string buildIdOverride;
    // The build folder this process last marked as used, so that it is
    // marked once per start rather than once per shader.
    std::string markedFolder;
    bool unusableIdReported = false;
};

Settings& settings() {
    static auto* instance = new Settings();
    return *instance;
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

bool isHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A build id as this code writes it: lower-case hex of a sensible length. Only
// folders named so are ever pruned.
bool isBuildFolderName(std::string_view name) {
    return name.size() >= 8 && name.size() <= 128 && isHex(name);
}

// "<32 hex>.xlat", or "<32 hex>.xlat.<pid>.part" left by a writer that died.
bool isCacheFileName(std::string_view name) {
    constexpr std::string_view kSuffix = ".xlat";
    if (name.size() < 32 + kSuffix.size() || !isHex(name.substr(0, 32)) ||
        name.substr(32, kSuffix.size()) != kSuffix) {
        return false;
    }
    std::string_view rest = name.substr(32 + kSuffix.size());
    if (rest.empty()) return true;
    constexpr std::string_view kPart = ".part";
    if (rest.size() < 2 + kPart.size() || rest.front() != '.' ||
        rest.substr(rest.size() - kPart.size()) != kPart) {
        return false;
    }
    rest = rest.substr(1, rest.size() - 1 - kPart.size());
    return std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where the current build keeps its files, with the build id it stands for;
// none when the cache is off or the build cannot be told apart from others
// (its files could then be read by a different translator).
struct Place {
    std::filesystem::path directory;
    std::filesystem::path folder;
    std::string buildId;
};

std::optional<Place> place() {
    std::string id;
    Place result;
    {
        std::lock_guard lock(settings().mutex);
        if (settings().directory.empty()) return std::nullopt;
        result.directory = settings().directory;
        id = settings().buildIdOverride;
    }
    if (id.empty()) id = buildId();
    if (!isBuildFolderName(id)) {
        std::lock_guard lock(settings().mutex);
        if (!settings().unusableIdReported) {
            settings().unusableIdReported = true;
            std::fprintf(stderr,
                         "glsl: shader translations are not cached: this binary has no usable "
                         "build id (\"%s\")\n",
                         id.c_str());
        }
        return std::nullopt;
    }
    result.folder = result.directory / id;
    result.buildId = std::move(id);
    return result;
}

// Refreshes the folder's time once per start, so that a build that only reads
// its files still counts as recently used when another build prunes.
void markUsed(const std::filesystem::path& folder) {
    {
        std::lock_guard lock(settings().mutex);
        if (settings().markedFolder == folder.native()) return;
        settings().markedFolder = folder.native();
    }
    ::utimensat(AT_FDCWD, folder.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
}

// The names in an open directory; `fd` stays open.
std::vector<std::string> namesIn(int fd) {
    std::vector<std::string> names;
    const int copy = ::dup(fd);
    if (copy < 0) return names;
    DIR* dir = ::fdopendir(copy);
    if (dir == nullptr) {
        ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

// Removes the cache's own files (plain files with the cache's names) and the
// folder itself when nothing else is left in it. Works through directory
// handles opened without following links, so a link swapped in at any point
// makes a step fail rather than reach outside the cache directory.
void removeBuildFolder(int directoryFd, const std::string& name) {
    const int fd =
        ::openat(directoryFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    for (const std::string& file : namesIn(fd)) {
        struct stat info {};
        if (isCacheFileName(file) && ::fstatat(fd, file.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            ::unlinkat(fd, file.c_str(), 0);
        }
    }
    ::close(fd);
    ::unlinkat(directoryFd, name.c_str(), AT_REMOVEDIR);
}

// Run by the process that made a new build folder: keeps that folder and the
// most recently used others, up to kKeptBuilds, and removes the files that
// builds before per-build folders left in the directory itself. Failures are
// left alone: another process may be pruning at the same time.
void prune(const Place& at) {
    const int fd = ::open(at.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    struct Build {
        std::string name;
        timespec used;
    };
    std::vector<Build> builds;
    for (const std::string& name : namesIn(fd)) {
        struct stat info {};
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode) && isBuildFolderName(name) && name != at.buildId) {
            builds.push_back({name, info.st_mtim});
        } else if (S_ISREG(info.st_mode) && isCacheFileName(name)) {
            ::unlinkat(fd, name.c_str(), 0);
        }
    }
    std::sort(builds.begin(), builds.end(), [](const Build& a, const Build& b) {
        if (a.used.tv_sec != b.used.tv_sec) return a.used.tv_sec > b.used.tv_sec;
        if (a.used.tv_nsec != b.used.tv_nsec) return a.used.tv_nsec > b.used.tv_nsec;
        return a.name < b.name;
    });
    for (size_t i = TranslationCache::kKeptBuilds - 1; i < builds.size(); ++i) {
        removeBuildFolder(fd, builds[i].name);
    }
    ::close(fd);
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

void TranslationCache::setBuildIdForTesting(const std::string& buildId) {
    std::lock_guard lock(settings().mutex);
    settings().buildIdOverride = buildId;
}

std::optional<Translation> TranslationCache::load(Stage stage, std::string_view source,
                                                  std::string& warnings) {
    const std::optional<Place> at = place();
    if (!at) return std::nullopt;
    markUsed(at->folder);
    std::ifstream in(at->folder / fileName(stage, source), std::ios::binary);
    if (!in) return std::nullopt;
    std::string magic, build, cachedSource, cachedWarnings;
    Translation t;
    if (!std::getline(in, magic) || magic != kMagic || !std::getline(in, build) ||
        build != at->buildId || !readText(in, cachedSource) || cachedSource != source ||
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
    const std::optional<Place> at = place();
    if (!at) return;
    std::error_code error;
    std::filesystem::create_directories(at->directory, error);
    if (error) return;
    if (::mkdir(at->folder.c_str(), 0777) == 0) {
        prune(*at);
    } else if (errno != EEXIST) {
        return;
    }
    std::ostringstream out;
    out << kMagic << '\n' << at->buildId << '\n';
    writeText(out, source);
    writeText(out, warnings);
    writeText(out, translation.output);
    writeText(out, translation.log);
    writeList(out, translation.inputs);
    writeList(out, translation.uniforms);
    writeList(out, translation.textures);
    out << translation.uniformTotalSize << '\n';
    // Written aside and renamed, so that a reader never sees half a file.
    const std::filesystem::path target = at->folder / fileName(stage, source);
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
