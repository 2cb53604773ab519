/*
 * A test double for the installer's main window that records what the installer asks of it: shown
 * messages with caption and icon, the directory text and how often it was set, termination and
 * return-to-start counts, total progress and the Next button state. Captions and file progress are
 * ignored, and a cancel is never reported. ProcessMessages calls onPump when one is set, so a test
 * can act each time the installer pumps messages.
 */
#pragma once

#include "core/InstallerWindow.h"

#include <functional>
#include <string>
#include <vector>

// Stands in for the main window: remembers the boxes, the directory field and the termination
// request, and runs a script from the message pump.
class ScriptedWindow : public core::InstallerWindow {
public:
    struct Message {
        std::string text;
        std::string caption;
        core::MessageIcon icon;
    };

    void SetChooseDirText(const std::string& text) override {
        chooseDir = text;
        ++chooseDirSets;
    }
    void Terminate() override { ++terminations; }

    void SetFileNameCaption(const std::string&) override {}
    void SetArcNameCaption(const std::string&) override {}
    void SetFileProgress(int) override {}
    void SetTotalProgress(int percentage) override { totalProgress = percentage; }
    void SetNextbut3Enabled(bool enabled) override { nextEnabled = enabled; }
    void SetBackBut3Caption(const std::string&) override {}
    bool CancelRequested() const override { return false; }
    void ClearCancelRequested() override {}
    void ReturnToStart() override { ++returnsToStart; }
    void ShowMessage(const std::string& text, const std::string& caption, core::MessageIcon icon) override {
        messages.push_back({text, caption, icon});
    }
    void ProcessMessages() override {
        if (onPump) onPump();
    }

    // Returns the message texts in the order ShowMessage received them.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& message : messages) texts.push_back(message.text);
        return texts;
    }

    std::vector<Message> messages;
    // Starts non-empty so a test can tell whether the installer ever replaced the text.
    std::string chooseDir = "design-time text";
    int chooseDirSets = 0;
    int terminations = 0;
    int returnsToStart = 0;
    // -1 means no total progress has been reported yet.
    int totalProgress = -1;
    bool nextEnabled = true;
    // Left empty, pumping does nothing.
    std::function<void()> onPump;
};
