#pragma once

// The process-wide white-noise source.
//
// Namespace: harvelin::dsp.

namespace harvelin::dsp
{

/** Next value of the one white-noise generator shared by the whole process (more precisely: by
    every user linked into one plug-in binary), in [-1, 1].

    The generator is Marsaglia's xorshift128 started from its published seeds (x = 123456789,
    y = 362436069, z = 521288629, w = 88675123) and never reseeded, so the sequence after load is
    fully determined. Each call is one complete xorshift128 step; the output is the low 24 bits
    of the new w as float, times 2, divided by 16777215, minus 1: 2^24 values covering [-1, 1]
    with both ends included. A user needing two independent values per sample takes two calls.

    Safe to call from several audio threads at once (several plug-in instances in one host): the
    few-instruction step is guarded by a spin on an atomic flag, so no call ever waits on a
    sleeping lock and no step is torn or lost. How the values interleave between concurrent
    callers is not defined.
*/
float nextWhiteNoise() noexcept;

} // namespace harvelin::dsp
