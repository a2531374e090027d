// The icon of the application known by `bundleID`, in a square of `size`. Without an identifier,
// or when no installed application has it, a "waveform" placeholder on a faint rounded tile of
// 0.86 × `size`. The application's `name` never shows in the glyph: the text beside it says it.
// Hidden from accessibility.
import QtQuick
import Quillory.UiKit

Item {
    id: glyph
    property string bundleID
    property string name
    property real size: 18
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    ApplicationIcon {
        id: icon
        anchors.fill: parent
        identifier: glyph.bundleID
        visible: found
    }
    // Made only while no icon is found: a list of applications mostly shows their icons.
    Loader {
        active: !icon.found
        anchors.centerIn: parent
        sourceComponent: Rectangle {
            objectName: "glyphPlaceholder"
            width: 0.86 * glyph.size
            height: width
            radius: 0.24 * glyph.size
            color: Tokens.primaryAt(Tokens.increaseContrast ? 0.14 : 0.075)
            Symbol {
                objectName: "placeholderSymbol"
                anchors.centerIn: parent
                name: "waveform"
                size: 0.45 * glyph.size
                color: Tokens.inkSecondary
            }
        }
    }
}
