#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/PixelFormat.h"

namespace engine {

class Image;
class Texture2D;

// The engine's one store of textures made from image files, owned by the
// Director: every file is decoded and uploaded once and shared afterwards.
// Files can also be loaded asynchronously: a loader thread decodes them off
// the main thread, and the textures are made and handed to the callers on
// the main thread, in request order, during the scheduler's update. ETC1
// images get their companion alpha image (the path plus "@alpha"), ".9.png"
// images their nine-patch cap insets.
//
// Everything runs on the main thread except the loader thread's decoding.
class TextureCache : public Ref {
public:
    // The companion alpha image of an image file is its path with this
    // appended.
    static const char* const alphaFileSuffix;

    TextureCache();
    // Stops and joins the loader thread when it runs; loads still pending are
    // dropped without their callbacks.
    ~TextureCache() override;

    virtual std::string getDescription() const;

    // The texture of the file (decoded and cached on first use), not retained
    // for the caller; null when the file is missing or does not decode.
    Texture2D* addImage(const std::string& path);
    // The texture cached under `key`, or one made from the image and cached
    // under it; null when none can be made.
    Texture2D* addImage(Image* image, const std::string& key);

    // Loads the file on the loader thread and calls `callback` with its
    // texture (null on failure) on the main thread. A cached or missing file
    // calls back before this returns. The callback key is the path.
    virtual void addImageAsync(const std::string& path,
                               const std::function<void(Texture2D*)>& callback);
    void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback,
                       const std::string& callbackKey);
    // Forgets the callbacks of pending loads requested with exactly this
    // key; the loads still complete and their textures are cached.
    virtual void unbindImageAsync(const std::string& callbackKey);
    virtual void unbindAllImageAsync();

    // Looked up as given, then by full path.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // The key of the texture, or an empty string.
    std::string getTextureFilePath(Texture2D* texture) const;

    // Stops the loader thread and waits for it to end; returns at once when
    // none was started. Later requests are queued but never decoded.
    void waitForQuit();

    // One line per cached texture and a line of totals.
    std::string getCachedTextureInfo() const;

    // Records the whole image's cap insets on the texture when `path` names a
    // ".9.png" image.
    void parseNinePatchImage(Image* image, Texture2D* texture, const std::string& path);

    // Whether the loader thread runs (started and not yet ended).
    bool isLoadingThreadRunning() const { return loaderRunning_.load(); }

private:
    struct AsyncStruct;

    // The loader thread's body.
    void loadImage();
    // Delivers every load decoded so far; scheduled every frame while loads
    // are pending.
    void addImageAsyncCallBack(float dt);

    std::unique_ptr<std::thread> loadingThread_;
    std::deque<AsyncStruct*> asyncStructQueue_;
    std::deque<AsyncStruct*> requestQueue_;
    std::deque<AsyncStruct*> responseQueue_;
    std::mutex requestMutex_;
    std::mutex responseMutex_;
    std::condition_variable sleepCondition_;
    bool needQuit_ = false;
    int asyncRefCount_ = 0;
    std::unordered_map<std::string, Texture2D*> textures_;
    std::atomic<bool> loaderRunning_{false};
};

}  // namespace engine
