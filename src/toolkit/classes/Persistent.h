#pragma once
#include "toolkit/classes/TObject.h"

namespace toolkit {

class TFiler;

// An object that can be stored in a window description and copied from another.
class TPersistent : public TObject {
public:
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Copies `source` into this object; by default the source is asked (AssignTo), and a pair that
    // neither side knows raises "Cannot assign a X to a Y".
    virtual void Assign(const TPersistent& source);
    // Declares properties stored beyond the published ones (binary blocks such as "Data").
    virtual void DefineProperties(TFiler& filer);

protected:
    virtual void AssignTo(TPersistent& dest) const;
};

} // namespace toolkit
