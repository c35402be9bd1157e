/*
 * Folds overlapping edits of a parameter into one host gesture by counting begins per index: the
 * first begin opens it and the last matching end closes it. A value change joins an open gesture
 * or gets a brief one of its own. Indices outside the list and null entries are ignored.
 */
#include "ParameterGestures.h"

namespace harvelin::legacy_widgets
{

ParameterGestures::ParameterGestures (const juce::Array<juce::AudioProcessorParameter*>& parametersToUse)
    : parameters (parametersToUse), openCounts ((size_t) parametersToUse.size(), 0)
{
}

ParameterGestures::~ParameterGestures() { endAll(); }

juce::AudioProcessorParameter* ParameterGestures::parameter (int parameterIndex) const noexcept
{
    return parameterIndex >= 0 && parameterIndex < parameters.size() ? parameters.getUnchecked (parameterIndex) : nullptr;
}

bool ParameterGestures::isOpen (int parameterIndex) const noexcept
{
    // The parameter test comes first because it also keeps the index within openCounts.
    return parameter (parameterIndex) != nullptr && openCounts[(size_t) parameterIndex] > 0;
}

void ParameterGestures::begin (int parameterIndex)
{
    if (auto* p = parameter (parameterIndex))
        if (openCounts[(size_t) parameterIndex]++ == 0)
            p->beginChangeGesture();
}

void ParameterGestures::end (int parameterIndex)
{
    auto* p = parameter (parameterIndex);
    if (p == nullptr || openCounts[(size_t) parameterIndex] == 0)
        return;
    if (--openCounts[(size_t) parameterIndex] == 0)
        p->endChangeGesture();
}

void ParameterGestures::change (int parameterIndex, float value)
{
    auto* p = parameter (parameterIndex);
    if (p == nullptr)
        return;
    if (isOpen (parameterIndex))
    {
        p->setValueNotifyingHost (value);
        return;
    }
    p->beginChangeGesture();
    p->setValueNotifyingHost (value);
    p->endChangeGesture();
}

void ParameterGestures::endAll()
{
    // Two nested begins take two passes but send one endChangeGesture. Null entries cannot stall
    // the loop, since begin never raises their count.
    for (int i = 0; i < parameters.size(); ++i)
        while (openCounts[(size_t) i] > 0)
            end (i);
}

} // namespace harvelin::legacy_widgets
