#pragma once
#include <functional>
#include <string>

#include "toolkit/classes/DescriptionValue.h"

namespace toolkit {

class TPersistent;
class TStream;

// What a persistent object's DefineProperties talks to: one filer reads a description, another
// writes one. Each defined property names how to read it, how to write it, and whether it is written.
class TFiler {
public:
    using TValueReader = std::function<void(const TDescriptionValue&)>;
    using TValueWriter = std::function<TDescriptionValue()>;
    using TStreamProc = std::function<void(TStream&)>;

    virtual ~TFiler() = default;

    // The object of the same place in the ancestor description when writing against one, else null.
    TPersistent* Ancestor() const { return FAncestor; }

    virtual void DefineProperty(const std::string& name, TValueReader reader, TValueWriter writer,
                                bool hasData) = 0;
    // A block of bytes, stored as a hex block.
    virtual void DefineBinaryProperty(const std::string& name, TStreamProc reader, TStreamProc writer,
                                      bool hasData) = 0;

protected:
    explicit TFiler(TPersistent* ancestor) : FAncestor(ancestor) {}

private:
    TPersistent* FAncestor;
};

} // namespace toolkit
