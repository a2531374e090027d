// The icon of an application, known by its identifier (`bundleID`) or else its `name`, in a
// square of `size`; a neutral placeholder tile of the same size when it has none. Hidden from
// accessibility: the name beside it says the same.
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
        identifier: glyph.bundleID.length > 0 ? glyph.bundleID : glyph.name
        visible: found
    }
    IconTile {
        visible: !icon.found
        size: glyph.size
        systemName: "text.cursor"
        tileStyle: "neutral"
    }
}
