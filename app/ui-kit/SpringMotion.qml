// A spring given as a designer states it: `response` (the period of the undamped swing, in
// seconds) and `dampingFraction` (1 settles without overshoot, less swings past the target).
// Qt's spring advances in steps of 16 ms: velocity += spring × distance − damping × velocity,
// then position += velocity × 0.016. The two are chosen so that each step moves exactly as the
// continuous spring does over 16 ms (the step's poles are those of the spring), which a plain
// ω²·dt and 2ζω·dt would not: at a response of 0.2 s they damp nearly all overshoot away.
import QtQuick

SpringAnimation {
    property real response: 0.5
    property real dampingFraction: 0.825
    readonly property real step: 0.016
    readonly property real angularFrequency: 2 * Math.PI / response
    readonly property real decay: Math.exp(-dampingFraction * angularFrequency * step)
    readonly property real swing: angularFrequency * Math.sqrt(Math.max(0, 1 - dampingFraction * dampingFraction)) * step
    damping: 1 - decay * decay
    spring: (1 + decay * decay - 2 * decay * Math.cos(swing)) / step
    epsilon: 0.01
}
