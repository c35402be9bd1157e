// Parameter binding: the delegate's defaults, a control following its parameter, and the
// editor-wide update walk.
#include <HVParameterComponent.h>

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <vector>

using namespace harvelin::parameter_widgets;

namespace
{
/** Answers values from a table and records what the controls report. */
struct RecordingDelegate : HVParameterDelegate
{
    struct Report
    {
        HVParameterComponent* source;
        int index;
        float value;
    };

    // Each query is counted, so a test can tell a control that was left alone from one that was
    // asked and got 0. An index missing from the table answers 0 without being added to it.
    float getValue (int index) override
    {
        ++valueQueries[index];
        return values.count (index) > 0 ? values[index] : 0.0f;
    }

    float getDefaultValue (int index) override { return defaults.count (index) > 0 ? defaults[index] : 0.0f; }

    void valueChanged (HVParameterComponent* source, int index, float value) override
    {
        reports.push_back ({ source, index, value });
    }

    std::map<int, float> values, defaults;
    std::map<int, int> valueQueries;
    std::vector<Report> reports;
};

// A new control holds 0 and binding does not fetch the delegate's value. Tests have to call an
// update before the two agree.
std::unique_ptr<HVParameterComponent> boundControl (int index, HVParameterDelegate& delegate)
{
    auto control = std::make_unique<HVParameterComponent>();
    control->setParameterIndex (index);
    control->setDelegate (&delegate);
    return control;
}
} // namespace

TEST (HVParameterBinding, DelegateDefaultsNameEveryParameterAndAnswerZero)
{
    // The base class is used directly here, so a delegate needs to override only what it wants to
    // answer. The parameter index appears in the label but not in the name.
    HVParameterDelegate delegate;
    EXPECT_EQ (delegate.getParameterLabel (12), "PAR12");
    EXPECT_EQ (delegate.getParameterLabel (0), "PAR0");
    EXPECT_EQ (delegate.getParameterName (3), "strVal");
    EXPECT_EQ (delegate.getDefaultValue (3), 0.0f);
    EXPECT_EQ (delegate.getValue (3), 0.0f);
}

TEST (HVParameterBinding, ControlStartsUnboundAndIgnoresTheIndexOfSingleValueOperations)
{
    HVParameterComponent control;
    // An index of -1 marks a control without a parameter. The update walk below skips such
    // controls.
    EXPECT_EQ (control.getParameterIndex(), -1);
    EXPECT_EQ (control.getDelegate(), nullptr);
    EXPECT_EQ (control.getValue(), 0.0f);
    EXPECT_FALSE (control.updateFromDelegate (true)); // no delegate: nothing to follow

    // Written for index 7 and read for index 3: both reach the one value the control holds.
    control.setValueFor (7, 0.25f);
    EXPECT_EQ (control.getValue(), 0.25f);
    EXPECT_EQ (control.getValueFor (3), 0.25f);
    EXPECT_EQ (control.getExtraFloatA(), 0.0f);
    EXPECT_EQ (control.getExtraFloatB(), 0.0f);
}

TEST (HVParameterBinding, UpdateFromDelegateReportsOnlyChangesAndOnlyWhenAsked)
{
    RecordingDelegate delegate;
    auto control = boundControl (5, delegate);

    // The control already holds 0, so this is no change even though the delegate was asked. The
    // return value is about the change, not about the query.
    delegate.values[5] = 0.0f;
    EXPECT_FALSE (control->updateFromDelegate (true)); // unchanged: nothing reported
    EXPECT_TRUE (delegate.reports.empty());

    delegate.values[5] = 0.6f;
    // The change is applied and returned as true although nothing is reported. The argument
    // decides about the report alone.
    EXPECT_TRUE (control->updateFromDelegate (false));
    EXPECT_EQ (control->getValue(), 0.6f);
    EXPECT_TRUE (delegate.reports.empty());

    delegate.values[5] = 0.2f;
    EXPECT_TRUE (control->updateFromDelegate (true));
    ASSERT_EQ (delegate.reports.size(), 1u);
    EXPECT_EQ (delegate.reports[0].source, control.get());
    EXPECT_EQ (delegate.reports[0].index, 5);
    EXPECT_EQ (delegate.reports[0].value, 0.2f);
}

TEST (HVParameterBinding, ValuesThatAreNotNumbersOrOutOfRangeAreShownSafely)
{
    struct Case
    {
        float delegateValue;
        float defaultValue;
        float shown;
    };

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Values that are not finite are replaced by the default, and by 0 if the default is unusable
    // too. Finite ones are clamped instead: 1.5 shows 1 and not its default of 0.
    const Case cases[] = {
        { nan, 0.75f, 0.75f }, // a host's NaN shows the default
        { inf, 0.3f, 0.3f },
        { nan, nan, 0.0f },
        { 1.5f, 0.0f, 1.0f },
        { -0.5f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        RecordingDelegate delegate;
        delegate.values[1] = c.delegateValue;
        delegate.defaults[1] = c.defaultValue;
        auto control = boundControl (1, delegate);
        // 0.5 differs from every expected result, so the first update has to make a real change in
        // each case.
        control->setValue (0.5f, false);
        control->updateFromDelegate (true);
        EXPECT_EQ (control->getValue(), c.shown) << c.delegateValue << " " << c.defaultValue;

        // The same value again changes nothing: no repaint and no report every tick.
        const auto reports = delegate.reports.size();
        // NaN is unequal even to itself, so comparing the delegate's raw answer with the current
        // value would find a change each time. The comparison has to use the value after
        // replacement and clamping.
        EXPECT_FALSE (control->updateFromDelegate (true));
        EXPECT_EQ (delegate.reports.size(), reports);
    }
}

TEST (HVParameterBinding, UpdateWalkReachesControlsInPlainComponentsOnly)
{
    RecordingDelegate delegate;
    // No value is 0, so a control that the walk missed is recognised by still holding its initial
    // 0.
    for (int i = 0; i < 5; ++i)
        delegate.values[i] = 0.1f * static_cast<float> (i + 1);

    juce::Component root, plain, deeper;
    auto top = boundControl (0, delegate);
    auto inPlain = boundControl (1, delegate);
    auto inDeeper = boundControl (2, delegate);
    auto unbound = boundControl (-1, delegate);
    auto outer = boundControl (3, delegate);
    auto nested = boundControl (4, delegate); // inside another control: left to it

    // addChildComponent leaves a child invisible, unlike addAndMakeVisible, so this also shows
    // that the walk does not depend on visibility.
    root.addChildComponent (*top);
    root.addChildComponent (plain);
    plain.addChildComponent (*inPlain);
    plain.addChildComponent (deeper);
    deeper.addChildComponent (*inDeeper);
    root.addChildComponent (*unbound);
    root.addChildComponent (*outer);
    outer->addChildComponent (*nested);

    updateParameterComponents (root);

    EXPECT_EQ (top->getValue(), 0.1f);
    EXPECT_EQ (inPlain->getValue(), 0.2f);
    EXPECT_EQ (inDeeper->getValue(), 0.3f);
    EXPECT_EQ (outer->getValue(), 0.4f);
    // The delegate holds 0.5 for index 4, so 0 means the walk did not descend into the outer
    // control.
    EXPECT_EQ (nested->getValue(), 0.0f);
    EXPECT_EQ (unbound->getValue(), 0.0f);
    // count is used because indexing the map would insert the key. The delegate must not be asked
    // for -1 at all.
    EXPECT_EQ (delegate.valueQueries.count (-1), 0u);
    EXPECT_EQ (delegate.valueQueries[4], 0);
    EXPECT_TRUE (delegate.reports.empty()); // the walk never notifies
}

TEST (HVParameterBinding, UpdateWalkSurvivesAControlThatDeletesASibling)
{
    RecordingDelegate delegate;
    delegate.values[0] = 0.5f;
    delegate.values[1] = 0.5f;

    juce::Component root;
    // Held by a unique_ptr so that the other control can destroy it during the walk. A JUCE
    // component leaves its parent when it is destroyed, so the root's child list shrinks while it
    // is being walked.
    auto victim = std::make_unique<HVParameterComponent>();

    struct DeletingControl : HVParameterComponent
    {
        std::unique_ptr<HVParameterComponent>* target = nullptr;
        // The update from the delegate ends in this call, which makes it a way into the middle of
        // the walk. The value is stored first and the sibling deleted afterwards.
        void setValueAndRepaint (float v) override
        {
            HVParameterComponent::setValueAndRepaint (v);
            target->reset();
        }
    };

    DeletingControl deleter;
    deleter.setParameterIndex (0);
    deleter.setDelegate (&delegate);
    deleter.target = &victim;
    victim->setParameterIndex (1);
    victim->setDelegate (&delegate);

    // The order matters: the deleting control is visited first, so its sibling is gone before its
    // turn comes. A walk relying on a child count or pointers taken at the start would touch a
    // destroyed component.
    root.addChildComponent (deleter);
    root.addChildComponent (*victim);

    updateParameterComponents (root);
    EXPECT_EQ (deleter.getValue(), 0.5f);
    EXPECT_EQ (victim, nullptr);
    EXPECT_EQ (root.getNumChildComponents(), 1);
}
