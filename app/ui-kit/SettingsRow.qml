// One settings row: a symbol, a title with an optional subtitle, and a trailing view. A row whose
// trailing view only shows a value highlights while the pointer is over it; a trailing control
// (a switch, a picker, a button) is named by the row's title for assistive technologies.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

Item {
    id: row
    property string title
    property string subtitle
    property string icon
    // The tile style the row was built with ("soft", "solid", "neutral") and its colour; the row
    // itself draws a plain symbol.
    property string tileStyle: "neutral"
    property color tileColor: Tokens.accent
    property color tint: Tokens.primary
    property bool trailingIsControl: false
    // The subtitle stops at two lines (four at the largest text size), unless it says something the
    // user must read whole, such as why the row's control is off.
    property bool wholeSubtitle: false
    default property alias trailing: trailingArea.data
    readonly property bool hovering: hover.hovered

    Layout.fillWidth: true
    implicitWidth: content.implicitWidth + 40
    implicitHeight: Math.max(52, content.implicitHeight + 24)

    function nameTrailingControls() {
        if (!row.trailingIsControl) return
        for (let i = 0; i < trailingArea.children.length; ++i)
            trailingArea.children[i].Accessible.name = row.title
    }
    // Also once the whole row is built, after the controls' own bindings have been set.
    Component.onCompleted: nameTrailingControls()
    onTitleChanged: nameTrailingControls()
    onTrailingIsControlChanged: nameTrailingControls()

    HoverHandler { id: hover }
    Rectangle {
        anchors.fill: parent
        color: row.hovering && !row.trailingIsControl ? (Tokens.dark, Tokens.primaryAt(0.04)) : "transparent"
        Behavior on color { ColorAnimation { duration: Tokens.reduceMotion ? 120 : 180 } }
    }
    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Item {
            implicitWidth: 19
            implicitHeight: 13
            Symbol {
                anchors.centerIn: parent
                name: row.icon
                size: 13
                color: (Tokens.dark, Tokens.rowSymbolColor(row.tint, row.icon))
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Accessible.role: Accessible.StaticText
            Accessible.name: row.subtitle.length > 0 ? row.title + ", " + row.subtitle : row.title
            Text {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                font: Tokens.appFont(13, Font.Medium)
                color: row.tint
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "subtitle"
                visible: row.subtitle.length > 0
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                font: Tokens.appFont(12, Font.Normal)
                color: Tokens.inkTertiary
                wrapMode: Text.Wrap
                maximumLineCount: row.wholeSubtitle ? undefined : (Tokens.accessibilityTextSize ? 4 : 2)
                elide: Text.ElideRight
            }
        }
        Item { Layout.minimumWidth: 12; implicitWidth: 12 }
        RowLayout {
            id: trailingArea
            spacing: 8
            onChildrenChanged: row.nameTrailingControls()
        }
    }
}
