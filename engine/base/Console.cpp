#include "engine/base/Console.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Base64.h"
#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/EngineServices.h"
#include "engine/base/Utils.h"
#include "engine/platform/FileTaskHooks.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

constexpr size_t kSendPiece = 512;
constexpr size_t kFormatBufferSize = 16386;
constexpr int kMaxNameAttempts = 511;

const char kPromptError[] = "bad parameter error: a buffer is the prompt string.\n";

// How long a reply waits for a full client to take more bytes.
constexpr int kSendWaitMs = 5000;

// Sends every byte of `data` in pieces: a partial send goes on with the rest,
// an interrupted one is repeated, a full non-blocking socket is waited for,
// and any other error ends the reply. Answers the number of bytes sent.
int sendAll(int fd, const char* data, size_t length) {
    size_t sent = 0;
    while (sent < length) {
        const size_t piece = std::min(kSendPiece, length - sent);
        // No SIGPIPE: a client that went away must not end the program.
        const ssize_t result = ::send(fd, data + sent, piece, MSG_NOSIGNAL);
        if (result > 0) {
            sent += static_cast<size_t>(result);
            continue;
        }
        if (result < 0 && errno == EINTR) continue;
        if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{fd, POLLOUT, 0};
            if (::poll(&writable, 1, kSendWaitMs) > 0) continue;
        }
        break;
    }
    return static_cast<int>(sent);
}

// Sends a fixed reply, which must not be the prompt itself.
int sendText(int fd, const std::string& text) {
    if (text == Console::prompt()) {
        std::fputs(kPromptError, stderr);
        return 0;
    }
    return sendAll(fd, text.data(), text.size());
}

void sendPrompt(int fd) {
    sendAll(fd, Console::prompt().data(), Console::prompt().size());
}

bool isForbiddenInFileName(unsigned char c) {
    switch (c) {
        case '\t':
        case '\n':
        case '\r':
        case '"':
        case '%':
        case '*':
        case '/':
        case ':':
        case '<':
        case '>':
        case '?':
        case '\\':
        case '|':
        case '\0':
            return true;
        default:
            return false;
    }
}

// Reads one byte; answers 1 for a byte, 0 for an interrupted call and -1 when
// the stream ended or failed.
int receiveByte(int fd, char* byte) {
    const ssize_t result = ::recv(fd, byte, 1, 0);
    if (result == 1) return 1;
    if (result < 0 && errno == EINTR) return 0;
    return -1;
}

void sendFileUtilsInfo(int fd) {
    FileUtils* files = FileUtils::getInstance();
    sendText(fd, "\nSearch Paths:\n");
    for (const std::string& path : files->getSearchPaths())
        Console::sendFormatted(fd, "%s\n", path.c_str());
    sendText(fd, "\nResolution Order:\n");
    for (const std::string& dir : files->getResolutionDirectories())
        Console::sendFormatted(fd, "%s\n", dir.c_str());
    sendText(fd, "\nWritable Path:\n");
    Console::sendFormatted(fd, "%s\n", files->getWritablePath().c_str());
    sendText(fd, "\nFull Path Cache:\n");
    for (const auto& [file, path] : files->getFullPathCache())
        Console::sendFormatted(fd, "%s -> %s\n", file.c_str(), path.c_str());
    sendPrompt(fd);
}

// Sends the node's line and its subtree's, one dash per level of depth;
// answers the number of nodes sent.
int sendNodeTree(int fd, Node* node, int depth) {
    for (int i = 0; i < depth; ++i) sendText(fd, "-");
    Console::sendFormatted(fd, " %s\n", node->getDescription().c_str());
    int count = 1;
    for (Node* child : node->getChildren()) count += sendNodeTree(fd, child, depth + 1);
    return count;
}

void sendSceneGraph(int fd) {
    sendText(fd, "\n");
    // Without a running scene the tree is empty.
    Director* director = Director::getInstance();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    const int total = scene ? sendNodeTree(fd, scene, 0) : 0;
    Console::sendFormatted(fd, "Total Nodes: %d\n", total);
    sendPrompt(fd);
}

// `value` truncated toward zero; sizes set from outside may be out of the
// range of an int, which then gives its nearest end.
int truncated(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

// The window's sizes in points, in pixels and by design, the resolution
// policy and the visible rectangle; every number truncated toward zero.
void sendWindowReport(int fd) {
    Director* director = Director::getInstance();
    GLView* view = director ? director->getOpenGLView() : nullptr;
    if (view == nullptr) {
        Console::sendFormatted(fd, "resolution: not available: there is no view.\n");
        return;
    }
    const Size points = director->getWinSize();
    const Size pixels = director->getWinSizeInPixels();
    const Size design = view->getDesignResolutionSize();
    const Rect visible = view->getVisibleRect();
    Console::sendFormatted(fd,
                           "Window Size:\n\t%d x %d (points)\n\t%d x %d (pixels)\n\t%d x %d "
                           "(design resolution)\nResolution Policy: %d\nVisible Rect:\n\torigin: "
                           "%d x %d\n\tsize: %d x %d\n",
                           truncated(points.width), truncated(points.height),
                           truncated(pixels.width), truncated(pixels.height),
                           truncated(design.width), truncated(design.height),
                           static_cast<int>(view->getResolutionPolicy()),
                           truncated(visible.origin.x), truncated(visible.origin.y),
                           truncated(visible.size.width), truncated(visible.size.height));
}

// Runs `work` with the Director, unless it is already shutting down.
void withDirector(const std::function<void(Director*)>& work) {
    if (Director* director = Director::getInstance()) work(director);
}

// Posts `work` to run with the Director on the main thread.
void postWithDirector(std::function<void(Director*)> work) {
    postToMainThread([work = std::move(work)] { withDirector(work); });
}

// Simulated touches go to the view, when there is one.
void touchesBegin(int count, intptr_t ids[], float xs[], float ys[]) {
    if (auto* view = services::touchReceiver()) view->handleTouchesBegin(count, ids, xs, ys);
}
void touchesMove(int count, intptr_t ids[], float xs[], float ys[]) {
    if (auto* view = services::touchReceiver()) view->handleTouchesMove(count, ids, xs, ys);
}
void touchesEnd(int count, intptr_t ids[], float xs[], float ys[]) {
    if (auto* view = services::touchReceiver()) view->handleTouchesEnd(count, ids, xs, ys);
}

}  // namespace

// ---- Command ----

Console::Command::Command(std::string name, std::string help)
    : name_(std::move(name)), help_(std::move(help)) {}

Console::Command::Command(std::string name, std::string help, Callback callback)
    : name_(std::move(name)), help_(std::move(help)), callback_(std::move(callback)) {}

Console::Command::Command(const Command& other)
    : name_(other.name_), help_(other.help_), callback_(other.callback_) {
    for (const auto& [key, sub] : other.subCommands_)
        subCommands_[key] = std::make_unique<Command>(*sub);
}

Console::Command::Command(Command&& other) noexcept = default;

Console::Command& Console::Command::operator=(const Command& other) {
    if (this == &other) return *this;
    name_ = other.name_;
    help_ = other.help_;
    callback_ = other.callback_;
    subCommands_.clear();
    for (const auto& [key, sub] : other.subCommands_)
        subCommands_[key] = std::make_unique<Command>(*sub);
    return *this;
}

Console::Command& Console::Command::operator=(Command&& other) noexcept = default;

Console::Command::~Command() = default;

void Console::Command::addSubCommand(const Command& subCommand) {
    subCommands_[subCommand.getName()] = std::make_unique<Command>(subCommand);
}

const Console::Command* Console::Command::getSubCommand(const std::string& name) const {
    auto found = subCommands_.find(name);
    return found == subCommands_.end() ? nullptr : found->second.get();
}

// ---- Console ----

const std::string& Console::prompt() {
    static const std::string text = "> ";
    return text;
}

Console::Console() {
    FD_ZERO(&readSet_);
    createCommandAllocator();
    createCommandConfig();
    createCommandDebugMsg();
    createCommandDirector();
    createCommandExit();
    createCommandFileUtils();
    createCommandFps();
    createCommandHelp();
    createCommandProjection();
    createCommandResolution();
    createCommandSceneGraph();
    createCommandTexture();
    createCommandTouch();
    createCommandUpload();
    createCommandVersion();
}

Console::~Console() {
    if (running_) {
        endThread_ = true;
        if (thread_.joinable()) thread_.join();
    }
}

void Console::addCommand(const Command& command) {
    commands_[command.getName()] = std::make_unique<Command>(command);
}

const Console::Command* Console::getCommand(const std::string& name) const {
    auto found = commands_.find(name);
    return found == commands_.end() ? nullptr : found->second.get();
}

void Console::log(const char* text) {
    if (!forwardDebugStrings_.load()) return;
    std::lock_guard<std::mutex> lock(debugStringsMutex_);
    debugStrings_.emplace_back(text ? text : "");
}

std::vector<std::string> Console::getDebugStrings() {
    std::lock_guard<std::mutex> lock(debugStringsMutex_);
    return {debugStrings_.begin(), debugStrings_.end()};
}

int Console::sendFormatted(int fd, const char* format, ...) {
    char buffer[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    const int formatted = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (formatted < 0) return 0;
    const size_t length = std::min(static_cast<size_t>(formatted), sizeof(buffer) - 1);
    if (length == prompt().size() && std::memcmp(buffer, prompt().data(), length) == 0) {
        std::fputs(kPromptError, stderr);
        return 0;
    }
    return sendAll(fd, buffer, length);
}

void Console::sendHelp(int fd,
                       const std::unordered_map<std::string, std::unique_ptr<Command>>& commands,
                       const char* title) {
    sendText(fd, title);
    for (const auto& [name, command] : commands) {
        if (command->getHelp().empty()) continue;
        sendFormatted(fd, "\t%s", name.c_str());
        const size_t length = name.size();
        const char* tabs = length < 8 ? "\t\t\t" : length < 16 ? "\t\t" : length < 24 ? "\t" : "";
        if (*tabs != '\0') sendText(fd, tabs);
        sendFormatted(fd, "%s\n", command->getHelp().c_str());
    }
}

std::vector<std::string> Console::split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, delimiter)) pieces.push_back(piece);
    return pieces;
}

bool Console::isFloat(const std::string& text) {
    std::istringstream stream(text);
    float value;
    stream >> std::noskipws >> value;
    return stream.eof() && !stream.fail();
}

// ---- Commands ----

void Console::createCommandAllocator() {
    addCommand({"allocator",
                "Display allocator diagnostics for all allocators. Args: [-h | help | ]",
                [](int fd, const std::string&) {
                    sendFormatted(fd,
                                  "allocator diagnostics not available. "
                                  "ENGINE_ENABLE_ALLOCATOR_DIAGNOSTICS must be set to 1 in "
                                  "engineConfig\n");
                }});
}

void Console::createCommandConfig() {
    addCommand({"config", "Print the Configuration object. Args: [-h | help | ]",
                [](int fd, const std::string&) {
                    postToMainThread([fd] {
                        sendFormatted(fd, "%s", Configuration::getInstance()->getInfo().c_str());
                        sendPrompt(fd);
                    });
                }});
}

void Console::createCommandDebugMsg() {
    Command debugMsg("debugmsg",
                     "Whether or not to forward the debug messages on the console. Args: [-h | "
                     "help | on | off | ]",
                     [this](int fd, const std::string&) {
                         sendFormatted(fd, "Debug message is: %s\n",
                                       forwardDebugStrings_.load() ? "on" : "off");
                     });
    auto onOff = [this](int, const std::string& args) { forwardDebugStrings_ = args == "on"; };
    debugMsg.addSubCommand({"on", "enable debug logging", onOff});
    debugMsg.addSubCommand({"off", "disable debug logging", onOff});
    addCommand(debugMsg);
}

void Console::createCommandDirector() {
    Command director("director",
                     "director commands, type -h or [director help] to list supported directives");
    director.addSubCommand(
        {"pause",
         "pause all scheduled timers, the draw rate will be 4 FPS to reduce CPU consumption",
         [](int, const std::string&) { postWithDirector([](Director* d) { d->pause(); }); }});
    director.addSubCommand({"resume", "resume all scheduled timers", [](int, const std::string&) {
                                withDirector([](Director* d) { d->resume(); });
                            }});
    director.addSubCommand(
        {"stop", "Stops the animation. Nothing will be drawn.", [](int, const std::string&) {
             postWithDirector([](Director* d) { d->stopAnimation(); });
         }});
    director.addSubCommand(
        {"start",
         "Restart the animation again, Call this function only if [director stop] was called "
         "earlier",
         [](int, const std::string&) { withDirector([](Director* d) { d->startAnimation(); }); }});
    director.addSubCommand({"end", "exit this app.", [](int, const std::string&) {
                                withDirector([](Director* d) { d->end(); });
                            }});
    addCommand(director);
}

void Console::createCommandExit() {
    addCommand({"exit", "Close connection to the console. Args: [-h | help | ]",
                [this](int fd, const std::string&) { commandExit(fd); }});
}

void Console::commandExit(int fd) {
    if (fd >= 0 && fd < FD_SETSIZE) FD_CLR(fd, &readSet_);
    clients_.remove(fd);
    ::close(fd);
}

void Console::createCommandFileUtils() {
    Command fileUtils(
        "fileutils", "Flush or print the FileUtils info. Args: [-h | help | flush | ]",
        [](int fd, const std::string&) { postToMainThread([fd] { sendFileUtilsInfo(fd); }); });
    fileUtils.addSubCommand(
        {"flush", "Purges the file searching cache.",
         [](int, const std::string&) { FileUtils::getInstance()->clearPathCaches(); }});
    addCommand(fileUtils);
}

void Console::createCommandFps() {
    Command fps("fps", "Turn on / off the FPS. Args: [-h | help | on | off | ]",
                [](int fd, const std::string&) {
                    withDirector([fd](Director* d) {
                        sendFormatted(fd, "FPS is: %s\n", d->isDisplayStats() ? "on" : "off");
                    });
                });
    auto onOff = [](int, const std::string& args) {
        const bool on = args == "on";
        postWithDirector([on](Director* d) { d->setDisplayStats(on); });
    };
    fps.addSubCommand({"on", "Display the FPS on the bottom-left corner.", onOff});
    fps.addSubCommand({"off", "Hide the FPS on the bottom-left corner.", onOff});
    addCommand(fps);
}

void Console::createCommandHelp() {
    addCommand({"help", "Print this message. Args: [ ]", [this](int fd, const std::string&) {
                    sendHelp(fd, commands_, "\nAvailable commands:\n");
                }});
}

void Console::createCommandProjection() {
    Command projection("projection",
                       "Change or print the current projection. Args: [-h | help | 2d | 3d | ]",
                       [](int fd, const std::string&) {
                           withDirector([fd](Director* d) {
                               const char* kind;
                               switch (static_cast<int>(d->getProjection())) {
                                   case 0:
                                       kind = "2d";
                                       break;
                                   case 1:
                                       kind = "3d";
                                       break;
                                   case 2:
                                       kind = "custom";
                                       break;
                                   default:
                                       kind = "unknown";
                                       break;
                               }
                               sendFormatted(fd, "Current projection: %s\n", kind);
                           });
                       });
    projection.addSubCommand(
        {"2d", "sets a 2D projection (orthogonal projection).", [](int, const std::string&) {
             postWithDirector([](Director* d) { d->setProjection(Director::Projection::_2D); });
         }});
    projection.addSubCommand(
        {"3d", "sets a 3D projection with a fovy=60, znear=0.5f and zfar=1500.",
         [](int, const std::string&) {
             postWithDirector([](Director* d) { d->setProjection(Director::Projection::_3D); });
         }});
    addCommand(projection);
}

void Console::createCommandResolution() {
    Command resolution(
        "resolution",
        "Change or print the window resolution. Args: [-h | help | width height resolution_policy "
        "| ]",
        [](int, const std::string& args) {
            // Values that cannot be read stay 0; the view ignores a zero size.
            float width = 0.0f;
            float height = 0.0f;
            int policy = 0;
            std::istringstream stream(args);
            stream >> width;
            if (stream) stream >> height;
            if (stream) stream >> policy;
            postWithDirector([width, height, policy](Director* d) {
                if (GLView* view = d->getOpenGLView()) {
                    view->setDesignResolutionSize(width, height,
                                                  static_cast<GLView::ResolutionPolicy>(policy));
                }
            });
        });
    resolution.addSubCommand({"", "", [](int fd, const std::string&) { sendWindowReport(fd); }});
    addCommand(resolution);
}

void Console::createCommandSceneGraph() {
    addCommand({"scenegraph", "Print the scene graph", [](int fd, const std::string&) {
                    postToMainThread([fd] { sendSceneGraph(fd); });
                }});
}

void Console::createCommandTexture() {
    Command texture("texture",
                    "Flush or print the TextureCache info. Args: [-h | help | flush | ] ",
                    [](int fd, const std::string&) {
                        postWithDirector([fd](Director* d) {
                            if (TextureCache* cache = d->getTextureCache()) {
                                sendFormatted(fd, "%s", cache->getCachedTextureInfo().c_str());
                            }
                            sendPrompt(fd);
                        });
                    });
    texture.addSubCommand({"flush", "Purges the dictionary of loaded textures.",
                           [](int, const std::string&) {
                               postWithDirector([](Director* d) {
                                   if (TextureCache* cache = d->getTextureCache()) {
                                       cache->removeAllTextures();
                                   }
                               });
                           }});
    addCommand(texture);
}

void Console::createCommandTouch() {
    Command touch("touch",
                  "simulate touch event via console, type -h or [touch help] to list supported "
                  "directives");
    touch.addSubCommand(
        {"tap", "touch tap x y: simulate touch tap at (x,y).",
         [this](int fd, const std::string& args) { commandTouchSubCommandTap(fd, args); }});
    touch.addSubCommand(
        {"swipe", "touch swipe x1 y1 x2 y2: simulate touch swipe from (x1,y1) to (x2,y2).",
         [this](int fd, const std::string& args) { commandTouchSubCommandSwipe(fd, args); }});
    addCommand(touch);
}

namespace {

// The numbers after the sub-command's name, or nothing when the argument text
// does not hold exactly `count` of them.
bool readTouchNumbers(const std::string& args, size_t count, float* out) {
    const std::vector<std::string> pieces = Console::split(args, ' ');
    if (pieces.size() != count + 1) return false;
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (!Console::isFloat(pieces[i])) return false;
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<float>(utils::atof(pieces[i + 1].c_str()));
    return true;
}

}  // namespace

void Console::commandTouchSubCommandTap(int fd, const std::string& args) {
    float point[2] = {};
    if (!readTouchNumbers(args, 2, point)) {
        sendText(fd, "touch: invalid arguments.\n");
        return;
    }
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    touchId_ = std::rand();
    const float x = point[0];
    const float y = point[1];
    postToMainThread([this, x, y] {
        intptr_t id = touchId_;
        float xs = x;
        float ys = y;
        touchesBegin(1, &id, &xs, &ys);
        touchesEnd(1, &id, &xs, &ys);
    });
}

void Console::commandTouchSubCommandSwipe(int fd, const std::string& args) {
    float p[4] = {};
    if (!readTouchNumbers(args, 4, p)) {
        sendText(fd, "touch: invalid arguments.\n");
        return;
    }
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    touchId_ = std::rand();

    enum class Phase { Begin, Move, End };
    auto post = [this](Phase phase, float x, float y) {
        postToMainThread([this, phase, x, y] {
            intptr_t id = touchId_;
            float xs = x;
            float ys = y;
            if (phase == Phase::Begin) touchesBegin(1, &id, &xs, &ys);
            if (phase == Phase::Move) touchesMove(1, &id, &xs, &ys);
            if (phase == Phase::End) touchesEnd(1, &id, &xs, &ys);
        });
    };

    const float x1 = p[0], y1 = p[1], x2 = p[2], y2 = p[3];
    post(Phase::Begin, x1, y1);

    const float dx = std::fabs(x1 - x2);
    const float dy = std::fabs(y1 - y2);
    const bool xMajor = dx > dy;
    const float majorStart = xMajor ? x1 : y1;
    const float majorEnd = xMajor ? x2 : y2;
    const float minorStart = xMajor ? y1 : x1;
    const float minorEnd = xMajor ? y2 : x2;
    const float distance = xMajor ? dx : dy;
    const float majorStep = majorEnd > majorStart ? 1.0f : -1.0f;

    if (distance > 1.0f) {
        // One moved event per unit of the major axis. The minor coordinate
        // steps by what remains of its distance over the major steps left,
        // a divisor that falls by one each step.
        const float minorDistance = std::fabs(minorEnd - minorStart);
        const float minorStep = minorEnd > minorStart ? 1.0f : -1.0f;
        float major = majorStart;
        float minor = minorStart;
        for (float remaining = distance; remaining > 1.0f; remaining -= 1.0f) {
            major += majorStep;
            if (minorEnd != minorStart) minor += minorStep * (minorDistance / remaining);
            post(Phase::Move, xMajor ? major : minor, xMajor ? minor : major);
        }
    }
    post(Phase::End, x2, y2);
}

void Console::createCommandUpload() {
    addCommand({"upload", "upload file. Args: [filename base64_encoded_data]",
                [this](int fd, const std::string&) { commandUpload(fd); }});
}

void Console::commandUpload(int fd) {
    std::string name;
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        char c;
        const int got = receiveByte(fd, &c);
        if (got == 0) continue;
        if (got < 0 || c == ' ') break;
        if (isForbiddenInFileName(static_cast<unsigned char>(c))) {
            sendText(fd, "upload: invalid file name!\n");
            return;
        }
        name.push_back(c);
    }
    // The name is one entry of the upload directory: no separators (refused
    // above) and no names that stand for the directory or its parent.
    if (name.empty() || name == "." || name == "..") {
        sendText(fd, "upload: invalid file name!\n");
        return;
    }

    // Fetched once: uploads keep going to the same place for the whole run.
    static const std::string directory = FileUtils::getInstance()->getWritablePath();
    const std::string path = FileUtils::getInstance()->getPathForFOpen(directory + name);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        sendText(fd, "can't create file!\n");
        return;
    }

    for (bool more = true; more;) {
        unsigned char group[4] = {'=', '=', '=', '='};
        size_t filled = 0;
        for (int attempt = 0; attempt < 4; ++attempt) {
            char c;
            const int got = receiveByte(fd, &c);
            if (got == 0) continue;
            if (got < 0 || c == '\n') {
                more = false;
                break;
            }
            group[filled++] = static_cast<unsigned char>(c);
        }
        if (!more) break;
        unsigned char* decoded = nullptr;
        const int length = base64DecodeAllocating(group, 4, &decoded);
        if (length > 0) std::fwrite(decoded, 1, static_cast<size_t>(length), file);
        std::free(decoded);
    }
    std::fclose(file);
}

void Console::createCommandVersion() {
    addCommand({"version", "print version string ",
                [](int fd, const std::string&) { sendFormatted(fd, "%s\n", engineVersion()); }});
}

}  // namespace engine
