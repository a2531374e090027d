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

    IconImage {
        anchors.fill: parent
        sourceSize: Qt.size(Math.ceil(symbol.size * 2), Math.ceil(symbol.size * 2))
        fillMode: Image.PreserveAspectFit
        color: symbol.color
        source: symbol.name.length > 0 ? Qt.resolvedUrl("symbols/" + symbol.name + ".svg") : ""
    }
}
