/*
 * A recording fake of core::InstallerWindow. Each override stores its argument in a public field,
 * and the calls whose order matters also append a tagged string to events, so a test can check
 * both final values and the sequence. Entry progress goes only to fileProgress, while total
 * progress goes to both totalProgress and events. ShowMessage and ProcessMessages call the
 * onMessage and onPump hooks after recording, so a test can act at that moment of the run.
 */
#pragma once

#include "core/InstallerWindow.h"

#include <functional>
#include <string>
#include <vector>

// Stands in for the main window: remembers what the driver and the session showed (in order), the
// boxes, the proposed directory, the termination request, and runs a script from the message pump.
class TestWindow : public core::InstallerWindow {
public:
    struct Message {
        std::string text;
        std::string caption;
        core::MessageIcon icon;
    };

    void InstallStarted() override {
        installing = true;
        Log("Started");
    }
    void ShowEntry(const std::string& name) override {
        fileName = name;
        Log("FileName=" + name);
    }
    void ShowVolume(const std::string& fileName) override {
        arcName = fileName;
        Log("ArcName=" + fileName);
    }
    void ShowEntryProgress(int percentage) override { fileProgress.push_back(percentage); }
    void ShowTotalProgress(int percentage) override {
        totalProgress.push_back(percentage);
        Log("Total=" + std::to_string(percentage));
    }
    void VolumeOpened(const std::string& path) override { volumesOpened.push_back(path); }
    void EntryWritten(const std::string& name) override { written.push_back(name); }
    void Explain(const std::string& text) override { explanations.push_back(text); }
    void ReturnToStart() override {
        ++returnsToStart;
        installing = false;
        Log("ReturnToStart");
    }
    void ShowMessage(const std::string& text, const std::string& caption, core::MessageIcon icon) override {
        messages.push_back({text, caption, icon});
        Log("Message=" + text);
        // The hook runs after the message is stored, so it already finds it in messages and
        // events.
        if (onMessage) onMessage();
    }
    void ProcessMessages() override {
        ++pumps;
        // pumps is counted before the hook runs, so a hook can read how many pumps have happened,
        // its own included.
        if (onPump) onPump();
    }
    void ProposeDirectory(const std::string& text) override {
        chooseDir = text;
        ++chooseDirSets;
    }
    void Terminate() override { ++terminations; }

    // Gives only the message texts, in the order shown, so a test can compare them without
    // captions or icons.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& message : messages) texts.push_back(message.text);
        return texts;
    }

    std::vector<std::string> events;
    std::vector<Message> messages;
    std::vector<int> fileProgress;
    std::vector<int> totalProgress;
    std::vector<std::string> volumesOpened, written, explanations;
    std::string fileName, arcName;
    // Between InstallStarted and ReturnToStart: Install not allowed, Back reads Cancel.
    bool installing = false;
    int returnsToStart = 0;
    int pumps = 0;
    // A non-empty starting value, so a test can see whether ProposeDirectory replaced it;
    // chooseDirSets counts the calls.
    std::string chooseDir = "design-time text";
    int chooseDirSets = 0;
    int terminations = 0;
    std::function<void()> onPump;
    std::function<void()> onMessage;

private:
    void Log(std::string event) { events.push_back(std::move(event)); }
};
