#pragma once

#include <sys/select.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// The engine's debug console: a table of named text commands whose handlers
// inspect or drive the running engine and write their replies to a client's
// socket. Handlers may be invoked on any thread; whatever touches the scene,
// the view or other main-thread state is posted to the main thread through
// the Director's scheduler. While forwarding is on, the console also keeps a
// copy of every line written by engine::log.
class Console : public Ref {
public:
    // One named command with a help text, an optional handler and optional
    // sub-commands (selected by the first word of the argument text).
    class Command {
    public:
        using Callback = std::function<void(int fd, const std::string& args)>;

        Command() = default;
        Command(std::string name, std::string help);
        Command(std::string name, std::string help, Callback callback);
        Command(const Command& other);
        Command(Command&& other) noexcept;
        Command& operator=(const Command& other);
        Command& operator=(Command&& other) noexcept;
        ~Command();

        // Stores a copy under its name, replacing any sub-command of that name.
        void addSubCommand(const Command& subCommand);
        // Null when there is none of that name.
        const Command* getSubCommand(const std::string& name) const;

        const std::string& getName() const { return name_; }
        const std::string& getHelp() const { return help_; }
        const Callback& getCallback() const { return callback_; }
        const std::unordered_map<std::string, std::unique_ptr<Command>>& getSubCommands() const {
            return subCommands_;
        }

    private:
        std::string name_;
        std::string help_;
        Callback callback_;
        std::unordered_map<std::string, std::unique_ptr<Command>> subCommands_;
    };

    // The text sent after a reply to invite the next line.
    static const std::string& prompt();

    Console();
    ~Console() override;

    // Stores a copy under its name, replacing any command of that name.
    void addCommand(const Command& command);
    // Null when there is none of that name.
    const Command* getCommand(const std::string& name) const;
    const std::unordered_map<std::string, std::unique_ptr<Command>>& getCommands() const {
        return commands_;
    }

    // Queues a copy of `text` while forwarding is on. Any thread.
    void log(const char* text);
    bool isForwardingDebugStrings() const { return forwardDebugStrings_.load(); }
    // The lines queued so far, oldest first.
    std::vector<std::string> getDebugStrings();

    // Formats and sends a reply (at most 16385 bytes of text). A text equal to
    // the prompt is not sent. Answers the number of bytes sent.
    static int sendFormatted(int fd, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Sends `title` and one aligned line per command that has a help text.
    static void sendHelp(int fd,
                         const std::unordered_map<std::string, std::unique_ptr<Command>>& commands,
                         const char* title);

    // The pieces of `text` between `delimiter`s: an empty piece between two
    // delimiters in a row, none after a delimiter at the very end.
    static std::vector<std::string> split(const std::string& text, char delimiter);
    // True when the whole text, without leading white space, reads as a float.
    static bool isFloat(const std::string& text);

    virtual signed char getSeparator() const { return separator_; }
    virtual void setSeparator(signed char separator) { separator_ = separator; }

private:
    void createCommandAllocator();
    void createCommandConfig();
    void createCommandDebugMsg();
    void createCommandDirector();
    void createCommandExit();
    void createCommandFileUtils();
    void createCommandFps();
    void createCommandHelp();
    void createCommandProjection();
    void createCommandResolution();
    void createCommandSceneGraph();
    void createCommandTexture();
    void createCommandTouch();
    void createCommandUpload();
    void createCommandVersion();

    void commandExit(int fd);
    void commandUpload(int fd);
    void commandTouchSubCommandTap(int fd, const std::string& args);
    void commandTouchSubCommandSwipe(int fd, const std::string& args);

    signed char separator_ = '|';
    std::list<int> clients_;
    std::thread thread_;
    fd_set readSet_;
    bool running_ = false;
    std::atomic<bool> endThread_{false};
    std::unordered_map<std::string, std::unique_ptr<Command>> commands_;
    std::atomic<bool> forwardDebugStrings_{false};
    std::mutex debugStringsMutex_;
    std::list<std::string> debugStrings_;
    std::atomic<intptr_t> touchId_{0};
};

}  // namespace engine
