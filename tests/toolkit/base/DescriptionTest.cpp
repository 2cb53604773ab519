/*
 * Tests text form descriptions at three levels. First the parser and formatter, which must
 * round-trip byte for byte, name the line of a fault and refuse nesting past MaxDescriptionDepth.
 * Then the reader and writer, which move a description into and out of a live TSampleForm: they
 * set properties, create children, bind events and fields, call Loaded, and compare against an
 * ancestor so only differences are written. Last, CreateForm and FindFormDescription, which look
 * descriptions up by class name. The fixture registers the sample classes before each test so that
 * TSample can be created by name.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DescriptionClasses.h"
#include "ToolkitFixture.h"
#include "toolkit/base/FormDescriptions.h"
#include "toolkit/classes/Description.h"
#include "toolkit/classes/DescriptionReader.h"
#include "toolkit/classes/DescriptionWriter.h"

namespace toolkit::testing {
namespace {

// Returns the whole file as raw bytes. A missing file gives an empty string, which the tests check
// before going on.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string SampleDir = std::string(KUV_SOURCE_DIR) + "/tests/toolkit/base/data/";

class DescriptionTest : public ToolkitTest {
protected:
    DescriptionTest() { RegisterSampleClasses(); }

    // Makes a TSampleForm owned by the application, adds it to the application's forms, then fills
    // it from the text. The application owns the form, so the test never deletes it.
    TSampleForm& Read(const std::string& text) {
        auto* form = new TSampleForm(App.get());
        App->AddForm(*form);
        ReadDescription(*form, std::string_view(text));
        return *form;
    }
};

// Parsing and then formatting must reproduce the sample file exactly, whitespace included.
TEST_F(DescriptionTest, ParsedTextFormatsBackByteForByte) {
    const std::string text = ReadFile(SampleDir + "TSampleForm.kfm");
    ASSERT_FALSE(text.empty()) << "sample description missing";
    EXPECT_EQ(FormatDescription(ParseDescription(text)), text);
}

// $1F is hex for 31. In 'it''s'#13'x' a doubled quote is one quote and #13 is character 13 ('\r').
// A hex block may hold spaces and either letter case, and a dotted name is kept whole as one
// property.
TEST_F(DescriptionTest, ValuesOfEveryKindParse) {
    const auto root = ParseDescription("object A: TB\n"
                                       "  N = -12\n  H = $1F\n  S = 'it''s'#13'x'\n  I = clBtnFace\n"
                                       "  E = []\n  F = [a, b]\n  L = (\n    'one'\n    '')\n"
                                       "  D = {\n    00FF 7a}\n  P.Q.R = 1\nend\n");
    ASSERT_EQ(root.Properties.size(), 9u);
    EXPECT_EQ(root.Properties[0].Value, TDescriptionValue::Integer(-12));
    EXPECT_EQ(root.Properties[1].Value, TDescriptionValue::Integer(31));
    EXPECT_EQ(root.Properties[2].Value, TDescriptionValue::String("it's\rx"));
    EXPECT_EQ(root.Properties[3].Value, TDescriptionValue::Identifier("clBtnFace"));
    EXPECT_EQ(root.Properties[4].Value, TDescriptionValue::Set({}));
    EXPECT_EQ(root.Properties[5].Value, TDescriptionValue::Set({"a", "b"}));
    EXPECT_EQ(root.Properties[6].Value, TDescriptionValue::List({"one", ""}));
    EXPECT_EQ(root.Properties[7].Value, TDescriptionValue::Binary({0x00, 0xFF, 0x7A}));
    EXPECT_EQ(root.Properties[8].Name, "P.Q.R");
}

// Each damaged text must raise EDescriptionError whose message contains the expected line and
// reason. An odd number of hex digits, as in {ABC}, counts as an invalid hex digit, and #256 is
// one past the largest character code.
TEST_F(DescriptionTest, DamagedTextRaisesAClearErrorWithItsLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", "line 1: expected a name"},
        {"object A: TB\n  X = 1\n", "line 3: missing 'end' of object A"},
        {"object A TB\nend\n", "line 1: expected ':'"},
        {"object A: TB\n  X = 'open\nend\n", "line 2: line break inside a string"},
        {"object A: TB\n  X = {0G}\nend\n", "line 2: invalid hex digit"},
        {"object A: TB\n  X = {ABC}\nend\n", "line 2: invalid hex digit"},
        {"object A: TB\n  X = 99999999999999999999\nend\n", "line 2: number too large"},
        {"object A: TB\n  X = #256\nend\n", "line 2: character code out of range"},
        {"object A: TB\n  X = [a b]\nend\n", "line 2: expected ',' or ']' in a set"},
        {"object A: TB\n  X = (1)\nend\n", "line 2: expected a string in a list"},
        {"object A: TB\n  X =", "line 2: expected a value"},
        {"object A: TB\n  X = ?\nend\n", "line 2: expected a value"},
        {"object A: TB\nend\nend\n", "line 3: text after the final end"},
        {"object A: TB\n  object C: TD\n  end\n  X = 1\nend\n", "line 4: property X after a nested object"},
        {"object A: TB\n  X. = 1\nend\n", "line 2: expected a name after '.'"},
        {"object A: TB\n  X = 12ab\nend\n", "line 2: unexpected character in a number"},
    };
    for (const auto& c : cases) {
        try {
            ParseDescription(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const EDescriptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(DescriptionTest, NestingDeeperThanTheLimitIsRefused) {
    std::string text;
    // The loops open MaxDescriptionDepth + 1 nested objects, one level past the limit, and close
    // them all, so only the depth can cause the refusal.
    for (int i = 0; i <= MaxDescriptionDepth; ++i) text += "object A" + std::to_string(i) + ": TB\n";
    for (int i = 0; i <= MaxDescriptionDepth; ++i) text += "end\n";
    EXPECT_THROW(ParseDescription(text), EDescriptionError);
}

// Reads the sample file and checks that every kind of property reached the live objects. Children
// get the right parent and owner, fields point at the created components, and event names are
// bound to the published methods.
TEST_F(DescriptionTest, ReadingSetsPropertiesCreatesChildrenBindsEventsAndFieldsThenCallsLoaded) {
    TSampleForm& form = Read(ReadFile(SampleDir + "TSampleForm.kfm"));
    EXPECT_EQ(form.Name(), "SampleForm");
    EXPECT_EQ(form.Caption(), "KELVARON");
    EXPECT_EQ(form.BorderStyle(), TBorderStyle::bsNone);
    EXPECT_EQ(form.BorderIcons(), 0u);
    EXPECT_EQ(form.Position(), TPosition::poScreenCenter);
    EXPECT_EQ(form.ClientWidth(), 576);
    EXPECT_EQ(form.Font().Name, "MS Sans Serif");
    ASSERT_NE(form.First, nullptr);
    ASSERT_NE(form.Inner, nullptr);
    ASSERT_NE(form.Timer1, nullptr);
    EXPECT_EQ(form.First->Parent(), &form);
    EXPECT_EQ(form.Inner->Parent(), form.First);
    EXPECT_EQ(form.Inner->Owner(), &form);
    EXPECT_EQ(form.First->Kind(), TSampleKind::skFancy);
    EXPECT_EQ(form.First->Options(), 0b101u);
    EXPECT_EQ(form.First->Glyph()->Level(), 255);
    EXPECT_EQ(form.First->Glyph()->Data, (std::vector<std::uint8_t>{0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_EQ(form.First->LinesObject()->Lines, (std::vector<std::string>{"", "  ", "Legal notice"}));
    EXPECT_EQ(form.First->Color(), clNone);
    EXPECT_EQ(form.Inner->Color(), clNone) << "ParentColor takes the parent's colour";
    EXPECT_EQ(form.Inner->Font().Color, clWhite);
    EXPECT_FALSE(form.Timer1->Enabled());
    // Loaded must see the caption, all 4 glyph bytes and the nested child, so it cannot have run
    // before the reading finished.
    EXPECT_EQ(form.First->SeenAtLoaded, "First/4/1") << "Loaded runs after every property and child is read";
    EXPECT_FALSE(form.First->IsLoading());
    form.First->OnClick(&form);
    form.Timer1->OnTimer(&form);
    EXPECT_EQ(form.FirstClicks, 1);
    EXPECT_EQ(form.Ticks, 1);
    bool canClose = true;
    form.OnCloseQuery(&form, canClose);
    EXPECT_FALSE(canClose);
}

TEST_F(DescriptionTest, ReadDescriptionWritesBackByteForByte) {
    const std::string text = ReadFile(SampleDir + "TSampleForm.kfm");
    TSampleForm& form = Read(text);
    EXPECT_EQ(WriteDescriptionText(form), text);
}

TEST_F(DescriptionTest, AncestorComparisonWritesOnlyDifferences) {
    const std::string text = ReadFile(SampleDir + "TSampleForm.kfm");
    // The ancestor is read from the same text, so at first the form differs from it in nothing.
    TSampleForm ancestor(nullptr);
    ReadDescription(ancestor, std::string_view(text));
    TSampleForm& form = Read(text);
    // With no differences, only the object headers are written, in the order the text lists them:
    // Timer1 before First.
    EXPECT_EQ(WriteDescriptionText(form, &ancestor),
              "object SampleForm: TSampleForm\n  object Timer1: TTimer\n  end\n"
              "  object First: TSample\n    object Inner: TSample\n    end\n  end\nend\n");
    EXPECT_GE(form.First->Glyph()->AncestorsSeen, 1) << "DefineProperties sees the ancestor's object";
    form.First->Glyph()->Data.back() = 0;
    form.Inner->SetCaption("Changed");
    // After the two edits, Children[1] is First, since Timer1 comes first. First gets only the
    // changed glyph bytes, under the dotted name Glyph.Data, and Inner gets only its new caption.
    const auto written = WriteDescription(form, &ancestor);
    ASSERT_EQ(written.Children.size(), 2u);
    const TDescriptionObject& first = written.Children[1];
    ASSERT_EQ(first.Properties.size(), 1u);
    EXPECT_EQ(first.Properties[0].Name, "Glyph.Data");
    ASSERT_EQ(first.Children[0].Properties.size(), 1u);
    EXPECT_EQ(first.Children[0].Properties[0].Value, TDescriptionValue::String("Changed"));
}

// Each body is wrapped in an object SampleForm block. The reader's message must contain the
// expected text, and for property faults it is prefixed with the component and property names.
// 4294967296 is 2 to the 32nd, one past what an unsigned 32-bit value holds.
TEST_F(DescriptionTest, FaultsNameTheComponentAndProperty) {
    struct Case {
        const char* body;
        const char* expected;
    };
    const Case cases[] = {
        {"  object X: TNoSuchClass\n  end\n", "Class TNoSuchClass not found"},
        {"  Nonsense = 1\n", "Error reading SampleForm.Nonsense: Property Nonsense does not exist"},
        {"  Caption = 12\n", "Error reading SampleForm.Caption: Property Caption expects a string, not a number"},
        {"  Width = 'wide'\n", "Error reading SampleForm.Width: Property Width expects a number"},
        {"  Width = 4294967296\n", "Value out of range for property Width"},
        {"  BorderStyle = bsRound\n", "Invalid value bsRound for property BorderStyle"},
        {"  BorderIcons = [biNothing]\n", "Invalid member biNothing for property BorderIcons"},
        {"  Color = clPlaid\n", "Invalid colour clPlaid for property Color"},
        {"  Visible = Maybe\n", "Property Visible expects True or False"},
        {"  OnShow = NoSuchHandler\n", "Method NoSuchHandler not found in TSampleForm"},
        {"  OnShow = QueryClose\n", "Method QueryClose has the wrong parameters for this event"},
        {"  Font = 1\n", "Property Font cannot be given a value"},
        {"  Font.Nope = 1\n", "Property Nope does not exist"},
        {"  Caption.Deeper = 1\n", "Property Caption does not exist"},
        {"  object First: TSample\n    Glyph.Data = {FFFFFF7F}\n  end\n", "Invalid stream format!"},
        {"  object First: TSample\n    Glyph.Data = 1\n  end\n", "Property Data expects a hex block"},
        {"  object First: TSample\n  end\n  object First: TSample\n  end\n", "A component named First already exists"},
        {"  object Timer1: TSample\n  end\n", "Component Timer1 has the wrong class"},
    };
    for (const auto& c : cases) {
        auto* form = new TSampleForm(App.get());
        const std::string text = std::string("object SampleForm: TSampleForm\n") + c.body + "end\n";
        try {
            ReadDescription(*form, std::string_view(text));
            ADD_FAILURE() << "accepted: " << c.body;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        // The form is freed after each case, so a name taken by one case cannot clash with the
        // next.
        delete form;
    }
}

// The root object names class TForm while the target is a TSampleForm, so the reader must refuse
// it.
TEST_F(DescriptionTest, DescriptionOfAnotherClassIsRefused) {
    auto* form = new TSampleForm(App.get());
    EXPECT_THROW(ReadDescription(*form, std::string_view("object X: TForm\nend\n")), EDescriptionError);
}

TEST_F(DescriptionTest, CreateFormFindsTheDescriptionByClassNameAndRunsOnCreate) {
    RegisterFormDescription("TSampleForm", ReadFile(SampleDir + "TSampleForm.kfm") );
    TSampleForm* form = nullptr;
    // CreateForm finds the description registered under "TSampleForm", creates the form, sets the
    // pointer and, as the first form made, makes it the main form.
    App->CreateForm(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(App->MainForm(), form);
    EXPECT_EQ(form->First->Caption(), "First");
}

TEST_F(DescriptionTest, CreateFormWithoutADescriptionSaysWhichIsMissing) {
    struct TOrphanForm : TForm {
        using TForm::TForm;
        static const TClassInfo& StaticClassInfo() {
            static const TClassInfo info("TOrphanForm", &TForm::StaticClassInfo());
            return info;
        }
        const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    };
    TOrphanForm* form = nullptr;
    try {
        // No description is registered for this class, so CreateForm must throw and name the
        // missing class.
        App->CreateForm(form);
        ADD_FAILURE() << "created without a description";
    } catch (const EDescriptionError& e) {
        EXPECT_STREQ(e.what(), "Window description TOrphanForm not found");
    }
}

TEST_F(DescriptionTest, EmbeddedDescriptionIsFoundInTheExecutable) {
    auto text = FindFormDescription("TEmbeddedSample");
    ASSERT_TRUE(text.has_value()) << "the test executable links tests/toolkit/base/data/TEmbeddedSample.kfm in";
    EXPECT_EQ(ParseDescription(*text).ClassName, "TEmbeddedSample");
}

} // namespace
} // namespace toolkit::testing
