/*
 * Test classes that can be stored as and read from text descriptions. They cover plain,
 * enumerated, set, object and binary properties, a list stored through DefineProperties, and
 * published handlers and fields on a form. Each class builds its TClassInfo once in a
 * function-local static, where a TPropertyTable names the properties with their getters, setters
 * and defaults. Descriptions find TSample by class name once RegisterSampleClasses has run.
 * TSampleForm is read into an instance made by the caller, and its constructor publishes handler
 * names that event properties can refer to.
 */
#pragma once
#include <string>
#include <vector>

#include "toolkit/base/Form.h"
#include "toolkit/base/Timer.h"
#include "toolkit/classes/ClassRegistry.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/classes/PropertyTable.h"
#include "toolkit/classes/Stream.h"

namespace toolkit::testing {

// A nested object with a plain property and a binary one written only when it differs from the
// ancestor's (or, without an ancestor, when it holds bytes).
class TSampleGlyph : public TPersistent {
public:
    // The class info is built once, on first call. Level defaults to 64, which matches FLevel's
    // initial value.
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info = [] {
            TClassInfo i("TSampleGlyph", &TPersistent::StaticClassInfo());
            TPropertyTable<TSampleGlyph>(i).Integer("Level", &TSampleGlyph::Level, &TSampleGlyph::SetLevel, 64);
            return i;
        }();
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    int Level() const { return FLevel; }
    void SetLevel(int level) { FLevel = level; }
    std::vector<std::uint8_t> Data;
    // Counts the DefineProperties calls made while the filer had a TSampleGlyph ancestor.
    int AncestorsSeen = 0;

    void DefineProperties(TFiler& filer) override {
        auto* ancestor = dynamic_cast<TSampleGlyph*>(filer.Ancestor());
        if (ancestor) ++AncestorsSeen;
        // With an ancestor, Data is written only if it differs from the ancestor's bytes. Without
        // one, it is written only if non-empty.
        const bool write = ancestor ? ancestor->Data != Data : !Data.empty();
        filer.DefineBinaryProperty(
            "Data",
            [this](TStream& stream) {
                // The stream holds a 32-bit byte count followed by the bytes. A negative count, or
                // one larger than what is left in the stream, is refused before anything is
                // resized.
                const std::int32_t size = stream.ReadInt32();
                if (size < 0 || size > stream.Size() - stream.Position()) throw Exception("Invalid stream format!");
                Data.resize(static_cast<std::size_t>(size));
                stream.ReadBuffer(Data);
            },
            [this](TStream& stream) {
                stream.WriteInt32(static_cast<std::int32_t>(Data.size()));
                stream.WriteBuffer(Data);
            },
            write);
    }

private:
    int FLevel = 64;
};

// A list of lines stored through DefineProperties, as a memo's lines are.
class TSampleLines : public TPersistent {
public:
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info("TSampleLines", &TPersistent::StaticClassInfo());
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    std::vector<std::string> Lines;

    // Lines are written as one list value under "Strings". They are written only when they differ
    // from the ancestor's lines, or when non-empty if there is no ancestor.
    void DefineProperties(TFiler& filer) override {
        auto* ancestor = dynamic_cast<TSampleLines*>(filer.Ancestor());
        filer.DefineProperty(
            "Strings",
            [this](const TDescriptionValue& value) {
                // Any value kind other than a list is rejected. A list replaces Lines entirely.
                if (value.kind != TDescriptionValue::Kind::List) throw EPropertyError("Strings expects a list");
                Lines = value.items;
            },
            [this] { return TDescriptionValue::List(Lines); }, ancestor ? ancestor->Lines != Lines : !Lines.empty());
    }
};

enum class TSampleKind { skPlain, skFancy, skShaded };

class TSample : public TCustomControl {
public:
    explicit TSample(TComponent* owner) : TCustomControl(owner) {}

    // The factory lambda lets a reader create a TSample from its class name. The table gives
    // Caption, Kind and Options defaults, and exposes Glyph and Lines as nested objects reached
    // through dotted names.
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info = [] {
            TClassInfo i("TSample", &TCustomControl::StaticClassInfo(),
                         [](TComponent* owner) { return new TSample(owner); });
            TPropertyTable<TSample>(i)
                .String("Caption", &TSample::Caption, &TSample::SetCaption, std::string())
                .Enum<TSampleKind>("Kind", {"skPlain", "skFancy", "skShaded"}, &TSample::Kind, &TSample::SetKind,
                                   TSampleKind::skPlain)
                .Set("Options", {"soLeft", "soRight", "soWrap"}, &TSample::Options, &TSample::SetOptions, 0)
                .Object("Glyph", &TSample::Glyph)
                .Object("Lines", &TSample::LinesObject);
            return i;
        }();
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TSampleKind Kind() const { return FKind; }
    void SetKind(TSampleKind kind) { FKind = kind; }
    std::uint32_t Options() const { return FOptions; }
    void SetOptions(std::uint32_t options) { FOptions = options; }
    TSampleGlyph* Glyph() { return &FGlyph; }
    TSampleLines* LinesObject() { return &FLines; }

    // What the object looked like when Loaded ran.
    std::string SeenAtLoaded;
    // Records the caption, the glyph's byte count and the child count at the moment Loaded runs. A
    // reader that calls Loaded only after every property and child has been read gives "First/4/1"
    // for the sample.
    void Loaded() override {
        TCustomControl::Loaded();
        SeenAtLoaded = Caption() + "/" + std::to_string(FGlyph.Data.size()) + "/" + std::to_string(ControlCount());
    }

private:
    TSampleKind FKind = TSampleKind::skPlain;
    std::uint32_t FOptions = 0;
    TSampleGlyph FGlyph;
    TSampleLines FLines;
};

class TSampleForm : public TForm {
public:
    // The published names let a description bind OnClick, OnTimer and OnCloseQuery to these
    // members by name.
    explicit TSampleForm(TComponent* owner) : TForm(owner) {
        PublishMethod("FirstClick", &TSampleForm::FirstClick);
        PublishMethod("TickTimer", &TSampleForm::TickTimer);
        PublishMethod("QueryClose", &TSampleForm::QueryClose);
    }

    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info = [] {
            TClassInfo i("TSampleForm", &TForm::StaticClassInfo());
            // The Field entries let the reader point First, Inner and Timer1 at the components of
            // those names that it creates.
            TPropertyTable<TSampleForm>(i)
                .Field("First", &TSampleForm::First)
                .Field("Inner", &TSampleForm::Inner)
                .Field("Timer1", &TSampleForm::Timer1);
            return i;
        }();
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TSample* First = nullptr;
    TSample* Inner = nullptr;
    TTimer* Timer1 = nullptr;
    int FirstClicks = 0;
    int Ticks = 0;

    void FirstClick(TObject*) { ++FirstClicks; }
    void TickTimer(TObject*) { ++Ticks; }
    // Always refuses the close.
    void QueryClose(TObject*, bool& canClose) { canClose = false; }
};

// Only TSample is registered here. TSampleForm itself is never created by name; it is read into an
// instance the caller already made.
inline void RegisterSampleClasses() { RegisterClass(TSample::StaticClassInfo()); }

} // namespace toolkit::testing
