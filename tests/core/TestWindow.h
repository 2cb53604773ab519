#pragma once

#include "core/InstallerWindow.h"

#include <functional>
#include <string>
#include <vector>

// Stands in for the main window: remembers what the driver and the core did to it (the wizard's
// controls in order, the boxes, the directory field, the termination request) and runs a script
// from the message pump.
class TestWindow : public core::InstallerWindow {
public:
    struct Message {
        std::string text;
        std::string caption;
        core::MessageIcon icon;
    };

    void SetFileNameCaption(const std::string& text) override {
        fileName = text;
        Log("FileName=" + text);
    }
    void SetArcNameCaption(const std::string& text) override {
        arcName = text;
        Log("ArcName=" + text);
    }
    void SetFileProgress(int percentage) override { fileProgress.push_back(percentage); }
    void SetTotalProgress(int percentage) override {
        totalProgress.push_back(percentage);
        Log("Total=" + std::to_string(percentage));
    }
    void SetNextbut3Enabled(bool enabled) override {
        nextEnabled = enabled;
        Log(enabled ? "Next on" : "Next off");
    }
    void SetBackBut3Caption(const std::string& text) override { backCaption = text; }
    bool CancelRequested() const override { return cancelRequested; }
    void ClearCancelRequested() override { cancelRequested = false; }
    void ReturnToStart() override {
        ++returnsToStart;
        nextEnabled = true;
        Log("ReturnToStart");
    }
    void ShowMessage(const std::string& text, const std::string& caption, core::MessageIcon icon) override {
        messages.push_back({text, caption, icon});
        Log("Message=" + text);
        if (onMessage) onMessage();
    }
    void ProcessMessages() override {
        ++pumps;
        if (onPump) onPump();
    }
    void SetChooseDirText(const std::string& text) override {
        chooseDir = text;
        ++chooseDirSets;
    }
    void Terminate() override { ++terminations; }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& message : messages) texts.push_back(message.text);
        return texts;
    }

    std::vector<std::string> events;
    std::vector<Message> messages;
    std::vector<int> fileProgress;
    std::vector<int> totalProgress;
    std::string fileName, arcName, backCaption;
    bool nextEnabled = true;
    bool cancelRequested = false;
    int returnsToStart = 0;
    int pumps = 0;
    std::string chooseDir = "design-time text";
    int chooseDirSets = 0;
    int terminations = 0;
    std::function<void()> onPump;
    std::function<void()> onMessage;

private:
    void Log(std::string event) { events.push_back(std::move(event)); }
};
