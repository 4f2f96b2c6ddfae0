/*
 * Checks the lookup of window fields by name: a run-time string goes through FieldName::find,
 * which gives an optional, and FieldName::all supplies the fields for the round-trip checks.
 * FieldArray is tested at its upper bounds, and a MainModel is filled through the fields to show
 * that their texts stay separate.
 */
#include "app/fieldname.h"
#include "app/mainmodel.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kt;

// A name known only at run time (a widget's object name) finds its field or nothing: it can neither reach
// nor add a field, in every build.
TEST(FieldName, RunTimeNamesFindTheirFieldOrNothing) {
    struct Case {
        const char* name;
        bool found;
    };
    // A name must match exactly: letter case, a trailing space, a missing index and an index past
    // the end each make it unknown.
    const Case cases[] = {
        {"txtStationID", true}, {"txtTime(3)", true},
        {"Label4(3)", true},    {"lblPortState", true},
        {"txtStatonID", false}, {"txtstationid", false},
        {"txtTime(7)", false},  {"txtTime", false},
        {"txtTime(3) ", false}, {"", false},
        {"cmdTimeRead", false}, {"Label4(0)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto field = FieldName::find(QString::fromLatin1(c.name));
        ASSERT_EQ(field.has_value(), c.found);
        if (field) {
            EXPECT_EQ(field->toString(), QString::fromLatin1(c.name));
        }
    }
}

TEST(FieldName, EveryFieldIsFoundByItsOwnName) {
    for (const FieldName field : FieldName::all()) {
        const auto found = FieldName::find(field.toString());
        // Stops here when nothing was found, since the next line dereferences the optional.
        ASSERT_TRUE(found.has_value()) << field.toString().toStdString();
        EXPECT_EQ(*found, field);
    }
}

TEST(FieldName, ArraysEndWhereTheWindowsControlsEnd) {
    EXPECT_EQ(FieldArray("txtTime").size(), 7U);
    EXPECT_EQ(FieldArray("lblValue").size(), 2U);
    EXPECT_EQ(FieldArray("txtTimerSet").size(), 1U);
    EXPECT_EQ(FieldArray("txtTime").at(6), FieldName("txtTime(6)"));
    EXPECT_EQ(FieldArray("txtValue1")[1], FieldName("txtValue1(1)"));
    EXPECT_THROW((void)FieldArray("txtTime").at(7), std::out_of_range);
    EXPECT_THROW((void)FieldArray("lblUnit").at(2), std::out_of_range);
    // The largest std::size_t value, which an index of -1 turns into, must fail the bounds check
    // too.
    EXPECT_THROW((void)FieldArray("lblUnit").at(std::size_t(-1)), std::out_of_range);
}

// The fields keep their texts apart: each name reaches its own.
TEST(FieldName, EachFieldHoldsItsOwnText) {
    MainModel model;
    // All texts are written before any is read, so two fields sharing one slot would show the
    // later text in both.
    for (const FieldName field : FieldName::all())
        model.setText(field, field.toString() + QStringLiteral("!"));
    for (const FieldName field : FieldName::all())
        EXPECT_EQ(model.text(field), field.toString() + QStringLiteral("!"));
}
