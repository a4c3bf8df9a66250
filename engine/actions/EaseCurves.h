// The easing curves as plain functions of progress (0..1 in, 0..1 out, with
// the elastic curve overshooting in between). Every curve maps 0 to exactly 0
// and 1 to exactly 1, so an eased action still ends on its end value.
#pragma once

namespace pw::ease {

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float circleIn(float t);
float circleOut(float t);
float cubicInOut(float t);
// Oscillates with the given period (in progress units) around both ends.
float elasticInOut(float t, float period);
// Power curves: t^rate, 1 - (1 - t)^rate, and the two halves joined.
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);

} // namespace pw::ease
