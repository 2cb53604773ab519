// The demo module's instruments, synthesised from sines and noise: nothing is sampled.
#pragma once

#include "XmModule.h"

namespace demo {

xm::Instrument MakePad();
xm::Instrument MakeBass();
xm::Instrument MakePluck();
xm::Instrument MakeKick();
xm::Instrument MakeSnare();
xm::Instrument MakeHiHat();

} // namespace demo
