// A symbol of the kit by its name, drawn from the small set of SVG symbols bundled with the kit
// and tinted in one colour. A name without a bundled symbol draws nothing.
import QtQuick
import QtQuick.Controls.impl

Item {
    id: symbol
    property string name
    property real size: 13
    property color color: "black"
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    // Bound plainly (a window makes tens of symbols at its opening): the relative source is
    // resolved against this file by the image itself.
    IconImage {
        width: symbol.width
        height: symbol.height
        sourceSize.width: Math.ceil(symbol.size * 2)
        sourceSize.height: Math.ceil(symbol.size * 2)
        fillMode: Image.PreserveAspectFit
        color: symbol.color
        source: symbol.name.length > 0 ? "symbols/" + symbol.name + ".svg" : ""
    }
}
