// A headless stand-in for the installer program: it carries the two libraries like the real one,
// runs the start-up sequence against a window that prints what it is asked to show, lists the
// temporary directory, runs the close sequence and lists it again. Its package location texts are
// the program's own, so mkinstaller can make a shipped installer of it.
//   installer_host                  closes right after the start-up
//   installer_host --hold FILE      waits, started, until FILE exists (a close request), then closes
#include "core/InstallSession.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

namespace {

class PrintingWindow : public core::InstallerWindow {
public:
    void ProposeDirectory(const std::string& text) override { std::cout << "ChooseDir: " << text << "\n"; }
    void Terminate() override { std::cout << "Terminate\n"; }
    void InstallStarted() override {}
    void ShowEntry(const std::string&) override {}
    void ShowVolume(const std::string&) override {}
    void ShowEntryProgress(int) override {}
    void ShowTotalProgress(int) override {}
    void ReturnToStart() override {}
    void ShowMessage(const std::string& text, const std::string& caption, core::MessageIcon) override {
        std::cout << "Box " << caption << ": " << text << "\n";
    }
    void ProcessMessages() override {}
};

void ListTempDir(const std::string& label, const std::string& tempDir) {
    if (!std::filesystem::exists(tempDir)) {
        std::cout << label << ": gone\n";
        return;
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tempDir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    std::cout << label << ":";
    for (const auto& name : names) std::cout << " " << name;
    std::cout << "\n";
}

void WaitFor(const std::string& path) {
    while (!std::filesystem::exists(path)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

} // namespace

int main(int argc, char** argv) {
    const std::string hold = (argc == 3 && std::string(argv[1]) == "--hold") ? argv[2] : "";
    // Like the installer's window, the host holds SDL for the whole run.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) return 1;
    PrintingWindow window;
    core::InstallSession core(window);
    try {
        core.RunStartUp();
    } catch (const std::exception& e) {
        window.ShowMessage(e.what(), "Error", core::MessageIcon::Error);
    }
    std::cout << "Values: " << core.ArchiveFileName() << "|" << core.InstallDirectory() << "|" << core.NumberOfZips()
              << "\n";
    std::cout << "Music: " << (core.MusicLoaded() ? "loaded" : "none") << "\n";
    std::cout << "TempDir: " << core.TempDir() << "\n";
    const std::string tempDir = core.TempDir();
    if (!tempDir.empty()) ListTempDir("Started", tempDir);
    std::cout.flush();
    if (!hold.empty()) WaitFor(hold);
    core.Close();
    if (!tempDir.empty()) ListTempDir("Closed", tempDir);
    SDL_Quit();
    return 0;
}
