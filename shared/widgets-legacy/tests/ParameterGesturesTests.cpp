/*
 * Runs short call sequences on ParameterGestures and compares what a recorder attached to the
 * processor hears with an expected shape. In a shape, b, v and e stand for begin, value change and
 * end, each followed by the parameter index. A second test looks at the parameter's value and at
 * isOpen instead of the notifications.
 */
#include <widgets-legacy/ParameterGestures.h>

#include <HostRecorder.h>
#include <SilentProcessor.h>

#include <gtest/gtest.h>

namespace harvelin::legacy_widgets
{
namespace
{

/** A processor with three parameters and nothing else. */
struct ThreeParameters : testsupport::SilentProcessor
{
    ThreeParameters() : SilentProcessor ({ "a", "b", "c" }) {}
};

TEST (ParameterGestures, TheHostHearsEveryChangeInsideOneGesture)
{
    struct Case
    {
        const char* what;
        std::function<void (ParameterGestures&)> act;
        const char* shape;
    };
    // For two presses the open count goes 1, 2, and only the first step reports b2. The first end
    // lowers it to 1, so the next change still falls inside, and the second end reaches 0 and
    // reports e2. endAll likewise reports a single e2 for a parameter begun twice.
    const Case cases[] = {
        { "a change with no gesture open", [] (ParameterGestures& g) { g.change (1, 0.2f); }, "b1 v1 e1" },
        { "a drag", [] (ParameterGestures& g) { g.begin (0); g.change (0, 0.1f); g.change (0, 0.2f); g.end (0); }, "b0 v0 v0 e0" },
        { "two presses on one parameter join one gesture",
          [] (ParameterGestures& g) { g.begin (2); g.begin (2); g.change (2, 0.9f); g.end (2); g.change (2, 0.8f); g.end (2); },
          "b2 v2 v2 e2" },
        { "an end with no begin", [] (ParameterGestures& g) { g.end (1); g.change (1, 0.3f); }, "b1 v1 e1" },
        { "indices outside the parameters", [] (ParameterGestures& g) { g.begin (-1); g.change (3, 0.5f); g.end (7); }, "" },
        { "endAll closes what is open", [] (ParameterGestures& g) { g.begin (0); g.begin (2); g.begin (2); g.endAll(); }, "b0 b2 e0 e2" },
        { "the destructor closes what is open", [] (ParameterGestures& g) { g.begin (1); g.change (1, 0.6f); }, "b1 v1 e1" },
    };
    for (const auto& c : cases)
    {
        ThreeParameters processor;
        testsupport::HostRecorder host (processor);
        {
            // The inner block destroys the gestures before the shape is read; otherwise the
            // destructor case would still lack its e1.
            ParameterGestures gestures (processor.getParameters());
            c.act (gestures);
        }
        EXPECT_EQ (host.shape(), c.shape) << c.what;
        EXPECT_TRUE (host.everyChangeInsideAGesture()) << c.what;
    }
}

TEST (ParameterGestures, ChangesReachTheParameterAndOpenGesturesShow)
{
    ThreeParameters processor;
    // Declared after the processor and so destroyed before it, since the gestures keep raw
    // pointers to its parameters.
    ParameterGestures gestures (processor.getParameters());
    gestures.begin (1);
    EXPECT_TRUE (gestures.isOpen (1));
    EXPECT_FALSE (gestures.isOpen (0));
    // An index past the three parameters answers false.
    EXPECT_FALSE (gestures.isOpen (5));
    gestures.change (1, 0.25f);
    EXPECT_FLOAT_EQ (processor.getParameters()[1]->getValue(), 0.25f);
    gestures.end (1);
    EXPECT_FALSE (gestures.isOpen (1));
}

} // namespace
} // namespace harvelin::legacy_widgets
