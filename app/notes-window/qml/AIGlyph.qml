// The sparkles of AI actions, painted in the AI colours from the leading to the trailing edge
// (the symbol drawn in narrow slices, each in its share of the gradient).
import QtQuick
import Quillory.UiKit

Item {
    id: glyph
    property real size: 12
    readonly property int slices: 8
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    function mix(a, b, t) { return Qt.rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1) }
    function colorAt(t) {
        const c = Tokens.accentGradient
        return t < 0.5 ? mix(c[0], c[1], t * 2) : mix(c[1], c[2], (t - 0.5) * 2)
    }

    Repeater {
        model: glyph.slices
        Item {
            required property int index
            x: index * glyph.width / glyph.slices
            width: Math.ceil(glyph.width / glyph.slices)
            height: glyph.height
            clip: true
            Symbol {
                x: -parent.x
                width: glyph.width
                height: glyph.height
                size: glyph.size
                name: "sparkles"
                color: glyph.colorAt((parent.index + 0.5) / glyph.slices)
            }
        }
    }
}
