// The icon of the application a note went to, looked up once per identifier; without one (no
// identifier, or an application that is not installed) a drawn tile with a waveform.
import QtQuick
import Quillory.UiKit

Item {
    id: glyph
    property string bundleId
    property real size: 16
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Image {
        id: icon
        anchors.fill: parent
        source: glyph.bundleId.length > 0 ? "image://appicon/" + glyph.bundleId : ""
        sourceSize: Qt.size(Math.ceil(glyph.size * 2), Math.ceil(glyph.size * 2))
        smooth: true
        mipmap: true
        cache: true
    }
    Rectangle {
        visible: icon.status !== Image.Ready || icon.implicitWidth <= 0
        anchors.centerIn: parent
        width: glyph.size * 0.86
        height: width
        radius: glyph.size * 0.24
        color: Tokens.primaryAt(Tokens.increaseContrast ? 0.14 : 0.075)
        Symbol {
            anchors.centerIn: parent
            name: "waveform"
            size: glyph.size * 0.45
            color: Tokens.inkSecondary
        }
    }
}
