#pragma once

#include "core/AceEngineLibrary.h"

#include <string>
#include <vector>

// A scripted engine behind the four entry points, so the driver's every path can be steered.
// The entry points carry no context, so the script is one shared object, reset by each test.
struct FakeEngine {
    struct Entry {
        std::string volume;                    // full path of the volume holding it
        std::string name;                      // as stored
        int size = 0;                          // EntrySize
        std::vector<int> chunks;               // data callback counts
        std::vector<std::string> volumesBefore; // mode-1 volume changes during its extraction
        std::string missingVolume;             // a mode-0 change after the data, when not empty
        int result = 0;                        // the code ACEProcessFile returns (255 on a stop)
    };

    int openStatus = 0;
    std::vector<Entry> entries;
    int endStatus = 128;

    // What the driver did.
    int opens = 0;
    int closes = 0;
    std::vector<std::string> destinations;
    std::vector<std::string> extracted; // names whose ACEProcessFile returned 0
    std::vector<int> callbackResults;   // every callback result, in order
    std::string openedPath;
    TAceOpenRecord lastRecord{};
    bool insideProcessFile = false; // true while a callback runs from inside ProcessFile

    static FakeEngine& Script(); // reset to a fresh script
    static FakeEngine& Current();
    static core::AceEntryPoints EntryPoints();

    std::size_t next = 0; // entry that the next header reports
};
