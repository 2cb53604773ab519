#pragma once
#include <functional>
#include <string>
#include <vector>

#include "toolkit/classes/Persistent.h"

namespace toolkit {

// A list of text lines, stored in descriptions as "Strings = ( 'line' ... )". Changes call the
// owner back.
class TStrings : public TPersistent {
public:
    // Most lines a description may hold.
    static constexpr std::size_t MaxLines = 100000;

    explicit TStrings(std::function<void()> onChange = {}) : FOnChange(std::move(onChange)) {}

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    void Assign(const TPersistent& source) override;
    void DefineProperties(TFiler& filer) override;

    const std::vector<std::string>& Lines() const { return FLines; }
    void SetLines(std::vector<std::string> lines);
    int Count() const { return static_cast<int>(FLines.size()); }
    void Add(const std::string& line);
    void Clear() { SetLines({}); }

private:
    std::vector<std::string> FLines;
    std::function<void()> FOnChange;
};

} // namespace toolkit
