#pragma once
#include <string>

namespace toolkit {

class TClassInfo;

// Root of the class tree: every object can name its class, which the stored descriptions rely on.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static const TClassInfo& StaticClassInfo();
    virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }
    std::string ClassName() const;
    // True when this object's class is `info` or derives from it.
    bool InheritsFrom(const TClassInfo& info) const;
};

} // namespace toolkit
