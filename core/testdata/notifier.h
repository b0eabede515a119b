#pragma once

#include <string>
#include <vector>

namespace quelmora {

enum class MessageIcon { Error, Warning, Information };

// How the core tells the user something: the main program shows a message box, zirk and the
// tests record it. The core itself never opens a window.
class Notifier
{
public:
    virtual ~Notifier() = default;
    virtual void Show(const std::string& title, const std::string& text, MessageIcon icon) = 0;
};

// Keeps every message; used where nobody is there to see one, and by tests.
class RecordingNotifier final : public Notifier
{
public:
    struct Message
    {
        std::string title;
        std::string text;
        MessageIcon icon;
    };
    void Show(const std::string& title, const std::string& text, MessageIcon icon) override
    {
        messages.push_back({ title, text, icon });
    }
    std::vector<Message> messages;
};

} // namespace quelmora
