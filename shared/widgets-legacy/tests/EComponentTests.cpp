/*
 * Pins what the controls with one parameter have in common, and the neutral defaults of the
 * callback they report to. The parameterised tests receive a factory instead of a control, so each
 * run builds its own instance and no value carries over from one test to the next. They reach the
 * control through EComponent alone. The last test paints a slider and reads pixels back, because a
 * stored value does not prove that the drawing follows it.
 */
#include "LegacyWidgetTestSupport.h"

#include <widgets-legacy/EKnob.h>
#include <widgets-legacy/EPushButton.h>
#include <widgets-legacy/ESlider.h>
#include <widgets-legacy/ESwitchButton.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace harvelin::legacy_widgets
{
namespace
{

// Overrides nothing, so each call lands in the base body; a derived class is needed because the
// constructors of QDUICallback are protected.
class DefaultCallback : public QDUICallback
{
};

TEST (QDUICallback, DefaultsDoNothingAndAnswerNeutrally)
{
    DefaultCallback callback;
    EKnob knob;
    QDUICallback& base = callback;
    base.valueChanged (&knob, 3, 0.5f);
    base.controlTouched (&knob, 3);
    base.buttonClicked (&knob);
    base.beginGesture (&knob, 3);
    base.endGesture (&knob, 3);
    base.altClicked (&knob, 3, 0.25f);
    EXPECT_EQ (base.getDefaultValue (3), 0.0f);
    EXPECT_EQ (base.reservedIntHookA (&knob, 3, 42), 42);
    EXPECT_EQ (base.reservedIntHookB (&knob, 3, -7), -7);
}

struct SingleParameterControl
{
    const char* name;
    std::function<std::unique_ptr<EComponent>()> make;
};

class SingleParameterControls : public ::testing::TestWithParam<SingleParameterControl>
{
};

TEST_P (SingleParameterControls, StartUnboundAtZero)
{
    auto control = GetParam().make();
    EXPECT_EQ (control->getParameterIndex(), -1);
    EXPECT_EQ (control->getValue(), 0.0f);
}

TEST_P (SingleParameterControls, StoreIndexAndValue)
{
    auto control = GetParam().make();
    control->setParameterIndex (4);
    control->setValue (0.25f, false);
    EXPECT_EQ (control->getParameterIndex(), 4);
    EXPECT_EQ (control->getValue(), 0.25f);
    control->setValueAndRepaint (0.75f);
    EXPECT_EQ (control->getValue(), 0.75f);
}

TEST_P (SingleParameterControls, AnswerForAnyIndexWithTheirOneValue)
{
    auto control = GetParam().make();
    control->setParameterIndex (2);
    control->setValue (0.6f, false);
    // The control is bound to 2, yet 7 and -1 read the same value: the index asked for is not
    // matched against the bound one.
    EXPECT_EQ (control->getValueFor (7), 0.6f);
    EXPECT_EQ (control->getValueFor (-1), 0.6f);

    control->setValueFor (7, 0.3f);
    EXPECT_EQ (control->getValue(), 0.3f);
    EXPECT_EQ (control->getValueFor (2), 0.3f);
}

// The final argument turns each name into a test suffix, so names must be unique and hold only
// ASCII letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P (
    LegacyControls, SingleParameterControls,
    ::testing::Values (
        SingleParameterControl { "EPushButton", [] { return std::unique_ptr<EComponent> (new EPushButton()); } },
        SingleParameterControl { "ESwitchButton", [] { return std::unique_ptr<EComponent> (new ESwitchButton()); } },
        SingleParameterControl { "EKnob", [] { return std::unique_ptr<EComponent> (new EKnob()); } },
        SingleParameterControl { "ESlider", [] { return std::unique_ptr<EComponent> (new ESlider()); } }),
    [] (const ::testing::TestParamInfo<SingleParameterControl>& param) { return std::string (param.param.name); });

TEST (EComponent, SetValueForRedrawsASingleParameterControlWithTheNewValue)
{
    // A horizontal bar slider shows its value as the filled width.
    ESlider slider;
    slider.setBounds (0, 0, 100, 10);
    slider.setValueFor (7, 0.3f);
    const auto image = testing::paintToImage (slider);
    // 0.3 of the 100 pixel width fills up to x = 30, so x = 25 must be opaque and x = 35 still
    // transparent.
    EXPECT_EQ (image.getPixelAt (25, 5).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (35, 5).getAlpha(), 0);
}

} // namespace
} // namespace harvelin::legacy_widgets
