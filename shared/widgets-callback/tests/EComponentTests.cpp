/*
 * Checks the value, index and callback handling that the widgets inherit from EComponent, and the
 * answers of a plain HVUICallback. CountingComponent overrides the virtual setValue, so the tests
 * can tell whether a call reached the store and whether it asked for a repaint. updateFromCallback
 * is the central path: it reads the callback's value, compares it with the stored one, stores a
 * change and reports it on request.
 */
#include "WidgetTestSupport.h"

#include <widgets-callback/EComponent.h>

#include <gtest/gtest.h>

namespace harvelin::callback_widgets::test
{
namespace
{
/** Counts the repainting stores, which updateFromCallback goes through. */
class CountingComponent : public EComponent
{
public:
    int repaintingStores = 0;
    int quietStores = 0;

    // Counts by the repaint flag and then forwards to the base, without which getValue would not
    // follow.
    void setValue (float newValue, bool shouldRepaint) override
    {
        (shouldRepaint ? repaintingStores : quietStores) += 1;
        EComponent::setValue (newValue, shouldRepaint);
    }
};

TEST (CallbackEComponent, StartsUnboundWithValueZero)
{
    EComponent c;
    EXPECT_EQ (c.getValue(), 0.0f);
    EXPECT_EQ (c.getParameterIndex(), -1);
    EXPECT_EQ (c.getCallback(), nullptr);
    EXPECT_EQ (c.getExtraFloatA(), 0.0f);
    EXPECT_EQ (c.getExtraFloatB(), 0.0f);
}

TEST (CallbackEComponent, SetupStoresIndexAndCallback)
{
    RecordingCallback callback;
    EComponent c;
    c.setup (7, &callback);
    EXPECT_EQ (c.getParameterIndex(), 7);
    EXPECT_EQ (c.getCallback(), &callback);

    c.setCallback (nullptr);
    c.setParameterIndex (3);
    EXPECT_EQ (c.getCallback(), nullptr);
    EXPECT_EQ (c.getParameterIndex(), 3);
}

TEST (CallbackEComponent, ValueForAnyIndexIsTheOneValue)
{
    CountingComponent c;
    // The index is ignored on both write and read, even for -1 and 99; the write still passes
    // through the virtual setValue with repaint.
    c.setValueFor (12, 0.25f);
    EXPECT_EQ (c.getValue(), 0.25f);
    EXPECT_EQ (c.getValueFor (-1), 0.25f);
    EXPECT_EQ (c.getValueFor (99), 0.25f);
    EXPECT_EQ (c.repaintingStores, 1);

    c.setValueAndRepaint (0.5f);
    c.setValue (0.75f, false);
    EXPECT_EQ (c.getValue(), 0.75f);
    EXPECT_EQ (c.repaintingStores, 2);
    EXPECT_EQ (c.quietStores, 1);
}

TEST (CallbackEComponent, UpdateFromCallbackIgnoresAnEqualValue)
{
    RecordingCallback callback;
    callback.values[4] = 0.3f;
    CountingComponent c;
    c.setup (4, &callback);
    c.setValue (0.3f, false);
    // The preparing setValue was itself counted as quiet, so the counter is reset to leave just
    // what the update does.
    c.quietStores = 0;

    // Passing true shows that equality wins over the request to report: no store, no repaint and
    // no call.
    c.updateFromCallback (true);
    EXPECT_EQ (c.repaintingStores + c.quietStores, 0);
    EXPECT_TRUE (callback.calls.empty());
}

TEST (CallbackEComponent, UpdateFromCallbackStoresAChangedValueAndReportsItOnlyWhenAsked)
{
    RecordingCallback callback;
    CountingComponent c;
    c.setup (4, &callback);

    callback.values[4] = 0.6f;
    // The new value is stored with a repaint, but nothing goes back to the callback it came from.
    c.updateFromCallback (false);
    EXPECT_EQ (c.getValue(), 0.6f);
    EXPECT_EQ (c.repaintingStores, 1);
    EXPECT_TRUE (callback.calls.empty());

    callback.values[4] = 0.8f;
    c.updateFromCallback (true);
    EXPECT_EQ (c.getValue(), 0.8f);
    EXPECT_EQ (c.repaintingStores, 2);
    // ASSERT guards the front() below, which must not be called on an empty list.
    ASSERT_EQ (callback.calls, std::vector<std::string> { "valueChanged 4" });
    EXPECT_EQ (callback.reportedValues.front(), 0.8f);
}

TEST (CallbackEComponent, UpdateFromCallbackWithoutCallbackChangesNothing)
{
    CountingComponent c;
    c.setValue (0.4f, false);
    // With no source to read from, the update must keep 0.4 rather than fall back to 0.
    c.updateFromCallback (true);
    EXPECT_EQ (c.getValue(), 0.4f);
    EXPECT_EQ (c.repaintingStores, 0);
}

TEST (CallbackHVUICallback, DefaultsAnswerPlaceholders)
{
    HVUICallback callback;
    // The label is "PAR" followed by the index, with no range check, while the name is the same
    // text for index 3 as the default gives.
    EXPECT_EQ (callback.getParameterLabel (0), "PAR0");
    EXPECT_EQ (callback.getParameterLabel (-1), "PAR-1");
    EXPECT_EQ (callback.getParameterLabel (15), "PAR15");
    EXPECT_EQ (callback.getParameterName (3), "strVal");
    EXPECT_EQ (callback.getDefaultValue (2), 0.0f);
    EXPECT_EQ (callback.getValue (2), 0.0f);

    // The notifications do nothing by default, with or without a source.
    EComponent c;
    callback.valueChanged (&c, 0, 1.0f);
    callback.mouseEntered (nullptr, 0);
    callback.mousePressed (&c, 0, {});
    callback.beginGesture (&c, 0);
    callback.endGesture (&c, 0);
    callback.reservedHookA();
    callback.reservedHookB();
}
} // namespace
} // namespace harvelin::callback_widgets::test
