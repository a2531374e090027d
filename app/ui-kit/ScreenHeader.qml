// A screen's header: the title centred on the whole width between a leading and a trailing slot
// (usually circle buttons or their spacers), on one line. At the accessibility text sizes the
// slots come first and the title wraps, centred, below them.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

Item {
    id: header
    property string title
    property alias leading: leadingSlot.data
    property alias trailing: trailingSlot.data
    readonly property bool stacked: Tokens.accessibilityTextSize

    Layout.fillWidth: true
    implicitWidth: slots.implicitWidth + 32
    implicitHeight: (stacked ? slots.implicitHeight + 8 + titleText.implicitHeight
                             : Math.max(slots.implicitHeight, titleText.implicitHeight)) + 24

    Text {
        id: titleText
        objectName: "title"
        // Centred on the whole width, clear of the wider slot on both sides.
        readonly property real inset: header.stacked ? 0 : Math.max(leadingSlot.width, trailingSlot.width) + 8
        x: 16 + inset
        width: header.width - 32 - 2 * inset
        y: header.stacked ? slots.y + slots.implicitHeight + 8 : 12 + (Math.max(slots.implicitHeight, implicitHeight) - implicitHeight) / 2
        text: header.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: header.stacked ? Text.Wrap : Text.NoWrap
        maximumLineCount: header.stacked ? 1000 : 1
        elide: header.stacked ? Text.ElideNone : Text.ElideRight
        font: Tokens.textScale, Tokens.appFont(16, Font.DemiBold)
        color: Tokens.primary
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Row {
        id: slots
        x: 16
        y: 12
        width: header.width - 32
        Item { id: leadingSlot; implicitWidth: childrenRect.width; implicitHeight: childrenRect.height; width: implicitWidth; height: implicitHeight }
        Item { width: Math.max(8, slots.width - leadingSlot.width - trailingSlot.width); height: 1 }
        Item { id: trailingSlot; implicitWidth: childrenRect.width; implicitHeight: childrenRect.height; width: implicitWidth; height: implicitHeight }
    }
}
