/*
 * Maps keys, mostly full file paths, to textures and holds one reference to each. Synchronous
 * loads decode and upload in one call. Asynchronous loads pass through a single loader thread: a
 * request goes into requestQueue_, the thread decodes it and moves it to responseQueue_, and a
 * scheduled callback creates the texture and reports it. asyncStructQueue_ lists the undelivered
 * loads and is used without a lock, because the loader never touches it. The loader must be joined
 * before the cache or its loads are destroyed.
 */
#include "engine/renderer/TextureCache.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/NinePatchImageParser.h"
#include "engine/renderer/FreedPages.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

const char* const TextureCache::alphaFileSuffix = "@alpha";

// One asynchronous request, owned by the cache from addImageAsync until its delivery or the
// cache's destructor. While it is queued or being decoded, the loader writes only the images and
// loadSuccess, so the requesting side can still clear the callback.
struct TextureCache::AsyncStruct {
    AsyncStruct(std::string fullPath, std::function<void(Texture2D*)> done, std::string key)
        : filename(std::move(fullPath)), callback(std::move(done)), callbackKey(std::move(key)) {}

    std::string filename;
    std::function<void(Texture2D*)> callback;
    std::string callbackKey;
    Image image;
    Image imageAlpha;
    // Read when the request is made, so a later change of the default format does not affect loads
    // already queued.
    backend::PixelFormat pixelFormat = Texture2D::getDefaultAlphaPixelFormat();
    bool loadSuccess = false;
};

namespace {

// Caches whose loader thread was started. A process that ends without
// purging the Director joins their threads on the way out, before the
// objects they may still be reading (the file utilities) are destroyed.
std::mutex& liveCachesMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers hold liveCachesMutex while they use the list.
std::vector<TextureCache*>& liveCaches() {
    static std::vector<TextureCache*> caches;
    return caches;
}

void joinLoadersAtExit() {
    std::vector<TextureCache*> caches;
    {
        std::lock_guard lock(liveCachesMutex());
        // The list is copied so that the joins below, which may wait for a whole image to decode,
        // run without the mutex.
        caches = liveCaches();
    }
    for (TextureCache* cache : caches) cache->waitForQuit();
}

void registerLiveCache(TextureCache* cache) {
    // The registry exists before the exit handler is registered, so it is
    // destroyed after the handler has run.
    std::lock_guard lock(liveCachesMutex());
    std::vector<TextureCache*>& caches = liveCaches();
    // A function-local static is initialised once, so the handler is registered with the first
    // cache only.
    static const bool handlerRegistered = std::atexit(joinLoadersAtExit) == 0;
    (void)handlerRegistered;
    caches.push_back(cache);
}

// Does nothing for a cache that never started a loader, since only addImageAsync registers one.
void unregisterLiveCache(TextureCache* cache) {
    std::lock_guard lock(liveCachesMutex());
    auto& caches = liveCaches();
    for (auto it = caches.begin(); it != caches.end(); ++it) {
        if (*it == cache) {
            caches.erase(it);
            return;
        }
    }
}

Scheduler* directorScheduler() {
    Director* director = Director::getInstance();
    return director ? director->getScheduler() : nullptr;
}

}  // namespace

TextureCache::TextureCache() {
    textures_.max_load_factor(1.0f);
}

TextureCache::~TextureCache() {
    // A loader still running when its std::thread is destroyed would end the
    // process.
    waitForQuit();
    unregisterLiveCache(this);
    // The callback is scheduled only while loads are outstanding, so a count of 0 leaves nothing
    // to unschedule.
    if (asyncRefCount_ > 0) {
        if (Scheduler* scheduler = directorScheduler()) {
            scheduler->unschedule(static_cast<SEL_SCHEDULE>(&TextureCache::addImageAsyncCallBack),
                                  this);
        }
    }
    for (auto& entry : textures_) entry.second->release();
    // The loader has ended: every load still queued is only ours now.
    for (AsyncStruct* load : asyncStructQueue_) delete load;
}

std::string TextureCache::getDescription() const {
    char text[64];
    std::snprintf(text, sizeof(text), "<TextureCache | Number of textures = %d>",
                  static_cast<int>(textures_.size()));
    return text;
}

// ---- Synchronous loading ----

Texture2D* TextureCache::addImage(const std::string& path) {
    // Resolving the path first lets different spellings of one file share a texture.
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) return nullptr;

    const auto found = textures_.find(fullPath);
    if (found != textures_.end()) return found->second;

    auto* image = new Image();
    if (!image->initWithImageFile(fullPath)) {
        image->release();
        return nullptr;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        image->release();
        return nullptr;
    }
    // The reference from new passes to the cache; removal or the destructor releases it. The
    // caller gets a borrowed pointer.
    textures_.emplace(fullPath, texture);

    if (image->getFileType() == Image::Format::ETC) {
        // The suffix follows the whole name, extension included: "a.pkm" looks for "a.pkm@alpha".
        // A missing or unreadable companion leaves the texture without separate alpha, and the
        // load still succeeds.
        const std::string alphaPath = path + alphaFileSuffix;
        if (FileUtils::getInstance()->isFileExist(alphaPath)) {
            auto* alphaImage = new Image();
            if (alphaImage->initWithImageFile(alphaPath)) {
                auto* alphaTexture = new Texture2D();
                if (alphaTexture->initWithImage(alphaImage)) texture->setAlphaTexture(alphaTexture);
                // setAlphaTexture has retained the texture if it was accepted, so this drops only
                // the local reference, or destroys a texture that failed to initialise.
                alphaTexture->release();
            }
            alphaImage->release();
        }
    }

    // The parser reads the decoded image, so this must come before the release.
    parseNinePatchImage(image, texture, path);
    image->release();
    // The decoded pixels are freed now that the texture holds them; a
    // stage's sheets, decoded one after another, would otherwise each still
    // count in its peak memory while the allocator keeps their pages.
    returnFreedPages();
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    // The key is used as given, without path resolution. An existing entry wins even if this image
    // differs from the one it was made from.
    const auto found = textures_.find(key);
    if (found != textures_.end()) return found->second;

    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    textures_.emplace(key, texture);
    return texture;
}

// ---- Asynchronous loading ----

void TextureCache::addImageAsync(const std::string& path,
                                 const std::function<void(Texture2D*)>& callback) {
    // The path as passed, not the resolved one, becomes the key for unbindImageAsync.
    addImageAsync(path, callback, path);
}

void TextureCache::addImageAsync(const std::string& path,
                                 const std::function<void(Texture2D*)>& callback,
                                 const std::string& callbackKey) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);

    const auto found = textures_.find(fullPath);
    if (found != textures_.end() && found->second != nullptr) {
        // For a cached texture the callback runs before this function returns, so callers must be
        // ready for it at once. The same holds for the failures below.
        if (callback) callback(found->second);
        return;
    }
    if (fullPath.empty() || !files->isFileExist(fullPath)) {
        if (callback) callback(nullptr);
        return;
    }

    if (!loadingThread_) {
        needQuit_ = false;
        try {
            // Set before the thread starts, because the loader clears it on its way out and a
            // later store here could overwrite that.
            loaderRunning_ = true;
            loadingThread_ = std::make_unique<std::thread>(&TextureCache::loadImage, this);
        } catch (const std::system_error&) {
            // Not rethrown: an error escaping a frame's loading would end the game.
            loaderRunning_ = false;
            log("TextureCache: thread constructor failed; \"%s\" is not loaded", path.c_str());
            // loadingThread_ is still null after the exception, so the next request tries to start
            // the thread again.
            if (callback) callback(nullptr);
            return;
        }
        registerLiveCache(this);
    }

    // Only the first outstanding load schedules the callback; it is unscheduled when the count
    // returns to 0.
    if (asyncRefCount_ == 0) {
        if (Scheduler* scheduler = directorScheduler()) {
            scheduler->schedule(static_cast<SEL_SCHEDULE>(&TextureCache::addImageAsyncCallBack),
                                this, 0.0f, false);
        }
    }
    ++asyncRefCount_;

    auto* load = new AsyncStruct(fullPath, callback, callbackKey);
    // Loads enter both queues in the same order, which the delivery relies on when it pops the
    // front of this one.
    asyncStructQueue_.push_back(load);

    {
        std::lock_guard lock(requestMutex_);
        requestQueue_.push_back(load);
    }
    sleepCondition_.notify_one();
}

// The load itself goes on: its image is still decoded and its texture still cached, only nobody is
// told. Requests sharing the key are all unbound.
void TextureCache::unbindImageAsync(const std::string& callbackKey) {
    for (AsyncStruct* load : asyncStructQueue_) {
        if (load->callbackKey == callbackKey) load->callback = nullptr;
    }
}

void TextureCache::unbindAllImageAsync() {
    for (AsyncStruct* load : asyncStructQueue_) load->callback = nullptr;
}

// Runs on the loader thread. It decodes but creates no texture, since textures are initialised on
// the main thread.
void TextureCache::loadImage() {
    for (;;) {
        AsyncStruct* load = nullptr;
        {
            std::unique_lock lock(requestMutex_);
            // Checked before the queue, so quitting does not wait for pending requests; the
            // destructor deletes those.
            if (needQuit_) break;
            if (!requestQueue_.empty()) {
                load = requestQueue_.front();
                requestQueue_.pop_front();
            } else {
                // Waiting releases the mutex, and the loop then checks both conditions again,
                // which also covers spurious wake-ups. Since the flag and the queue change under
                // the same mutex, no change can slip in between the check and the wait.
                sleepCondition_.wait(lock);
                continue;
            }
        }

        // Decoding runs without a lock, so new requests can be queued meanwhile.
        load->loadSuccess = load->image.initWithImageFileThreadSafe(load->filename);
        if (load->loadSuccess && load->image.getFileType() == Image::Format::ETC) {
            const std::string alphaPath = load->filename + alphaFileSuffix;
            if (FileUtils::getInstance()->isFileExist(alphaPath)) {
                load->imageAlpha.initWithImageFileThreadSafe(alphaPath);
            }
        }

        std::lock_guard lock(responseMutex_);
        responseQueue_.push_back(load);
    }
    loaderRunning_ = false;
}

void TextureCache::addImageAsyncCallBack(float /*dt*/) {
    for (;;) {
        AsyncStruct* load = nullptr;
        {
            // The lock covers only the pop; uploads and callbacks below run without it, so the
            // loader can go on delivering.
            std::lock_guard lock(responseMutex_);
            if (responseQueue_.empty()) break;
            load = responseQueue_.front();
            responseQueue_.pop_front();
        }
        // Both queues keep request order, so the delivered load is the oldest.
        asyncStructQueue_.pop_front();

        Texture2D* texture = nullptr;
        // Two requests for one file made before the first is delivered are both decoded. The
        // second finds the first one's texture here, and its own image is discarded.
        const auto found = textures_.find(load->filename);
        if (found != textures_.end()) {
            texture = found->second;
        } else if (load->loadSuccess) {
            texture = new Texture2D();
            texture->initWithImage(&load->image, load->pixelFormat);
            parseNinePatchImage(&load->image, texture, load->filename);
            textures_.emplace(load->filename, texture);
            // Alive through the callback, then with the cache's reference
            // alone.
            texture->retain();
            texture->autorelease();

            if (load->imageAlpha.getFileType() == Image::Format::ETC) {
                auto* alphaTexture = new Texture2D();
                if (alphaTexture->initWithImage(&load->imageAlpha, load->pixelFormat)) {
                    texture->setAlphaTexture(alphaTexture);
                }
                alphaTexture->release();
            }
        }

        // A load that failed to decode reports null, unless the texture was cached in the
        // meantime.
        if (load->callback) load->callback(texture);
        delete load;
        returnFreedPages();
        // Counted down after the callback, so that a callback requesting another image finds the
        // count above 0 and does not schedule a second time.
        --asyncRefCount_;
    }

    if (asyncRefCount_ == 0) {
        if (Scheduler* scheduler = directorScheduler()) {
            scheduler->unschedule(static_cast<SEL_SCHEDULE>(&TextureCache::addImageAsyncCallBack),
                                  this);
        }
    }
}

void TextureCache::waitForQuit() {
    {
        std::lock_guard lock(requestMutex_);
        // Set under the mutex so that a loader about to wait cannot miss it.
        needQuit_ = true;
    }
    sleepCondition_.notify_one();
    // Blocks until the image being decoded is finished. The joinable test lets this be called
    // again, as the destructor does after an explicit call.
    if (loadingThread_ && loadingThread_->joinable()) loadingThread_->join();
}

// ---- Lookup and removal ----

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    // The key as given comes first, for textures added from an Image under a free key; then it is
    // tried as a file name.
    auto found = textures_.find(key);
    if (found == textures_.end()) {
        found = textures_.find(FileUtils::getInstance()->fullPathForFilename(key));
    }
    return found != textures_.end() ? found->second : nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto found = textures_.find(key);
    if (found == textures_.end()) {
        found = textures_.find(FileUtils::getInstance()->fullPathForFilename(key));
    }
    if (found == textures_.end()) return;
    // Drops only the cache's reference: a texture retained elsewhere lives on, but the next
    // request for its key loads a new one.
    found->second->release();
    textures_.erase(found);
}

void TextureCache::removeAllTextures() {
    // Loads still in progress are not cancelled and will add their textures after this.
    for (auto& entry : textures_) entry.second->release();
    textures_.clear();
}

std::string TextureCache::getTextureFilePath(Texture2D* texture) const {
    // A linear search, as the map is keyed by path. A texture that is not cached gives an empty
    // string.
    for (const auto& entry : textures_) {
        if (entry.second == texture) return entry.first;
    }
    return std::string();
}

void TextureCache::parseNinePatchImage(Image* image, Texture2D* texture, const std::string& path) {
    if (image == nullptr || texture == nullptr || !NinePatchImageParser::isNinePatchImage(path)) {
        return;
    }
    // The parser gets the whole image as its rectangle, and the null frame below records the
    // result as the insets of the whole texture.
    NinePatchImageParser parser(image,
                                Rect(0.0f, 0.0f, static_cast<float>(image->getWidth()),
                                     static_cast<float>(image->getHeight())),
                                false);
    texture->addSpriteFrameCapInset(nullptr, parser.parseCapInset());
}

// ---- Debug dump ----

std::string TextureCache::getCachedTextureInfo() const {
    std::string info;
    char buffer[4096];
    uint32_t totalBytes = 0;
    for (const auto& [key, texture] : textures_) {
        const uint32_t bpp = texture->getBitsPerPixelForFormat();
        const auto w = static_cast<uint32_t>(texture->getPixelsWide());
        const auto h = static_cast<uint32_t>(texture->getPixelsHigh());
        // A 1024 x 1024 texture at 32 bits per pixel has 33554432 bits; dividing by 8192 gives
        // 4096 KB. Mipmaps and separate alpha textures are not counted.
        const uint32_t bits = w * bpp * h;
        totalBytes += bits / 8;
        std::snprintf(buffer, sizeof(buffer) - 1,
                      "\"%s\" rc=%lu id=%p %lu x %lu @ %ld bpp => %lu KB\n", key.c_str(),
                      static_cast<unsigned long>(texture->getReferenceCount()),
                      static_cast<void*>(texture->getBackendTexture()),
                      static_cast<unsigned long>(w), static_cast<unsigned long>(h),
                      static_cast<long>(bpp), static_cast<unsigned long>(bits / 8192));
        info += buffer;
    }
    std::snprintf(buffer, sizeof(buffer) - 1,
                  "TextureCache dumpDebugInfo: %ld textures, for %lu KB (%.2f MB)\n",
                  static_cast<long>(textures_.size()),
                  static_cast<unsigned long>(totalBytes / 1024),
                  static_cast<double>(static_cast<float>(totalBytes) / (1024.0f * 1024.0f)));
    info += buffer;
    return info;
}

}  // namespace engine
