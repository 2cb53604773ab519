/*
 * Supplies the class info records of the two base classes, chained by parent pointer so
 * InheritsFrom walks up from TPersistent to TObject, plus the base persistence hooks: no extra
 * defined properties and an AssignTo that raises.
 */
#include "toolkit/classes/Persistent.h"

#include "toolkit/classes/ClassInfo.h"
#include "toolkit/classes/Exception.h"

namespace toolkit {

const TClassInfo& TObject::StaticClassInfo() {
    static const TClassInfo info("TObject", nullptr);
    return info;
}

std::string TObject::ClassName() const { return ClassInfo().Name(); }

bool TObject::InheritsFrom(const TClassInfo& info) const { return ClassInfo().InheritsFrom(info); }

const TClassInfo& TPersistent::StaticClassInfo() {
    static const TClassInfo info("TPersistent", &TObject::StaticClassInfo());
    return info;
}

void TPersistent::Assign(const TPersistent& source) { source.AssignTo(*this); }

void TPersistent::DefineProperties(TFiler&) {}

void TPersistent::AssignTo(TPersistent& dest) const {
    // Reached when no override handles the pair; the source's class is named first.
    throw Exception("Cannot assign a " + ClassName() + " to a " + dest.ClassName());
}

} // namespace toolkit
