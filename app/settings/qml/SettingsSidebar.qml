// The settings window's sidebar: the header, one row per listed section, and the version footer.
// A click selects the row's section; the selected row carries a highlight that slides from row to
// row.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Item {
    id: sidebar
    required property QtObject navigation
    // The section whose row the pointer is over ("" for none).
    property string hovered: ""

    implicitWidth: 220

    function setHovered(section, inside) {
        if (inside) sidebar.hovered = section
        else if (sidebar.hovered === section) sidebar.hovered = ""
    }

    Column {
        id: rows
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        y: 40

        Row {
            height: 30
            leftPadding: 8
            spacing: 8
            Orb { size: 16; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTranslate("Quillory", "Settings")
                font.family: header.family
                font.pointSize: header.pointSize
                font.weight: header.weight
                font.letterSpacing: -0.2
                color: Tokens.primary
                readonly property font header: Tokens.appFont(13.5, Font.DemiBold)
            }
        }
        Item { width: 1; height: 8 }

        Item {
            width: parent.width
            height: sectionList.height
            // The selection highlight, moved to the selected row.
            Rectangle {
                id: highlight
                objectName: "selectionHighlight"
                readonly property Item target: sectionList.rowOf(sidebar.navigation.section)
                visible: target !== null
                width: parent.width
                height: 30
                y: target ? target.y : 0
                radius: 7
                color: Tokens.primaryAt(Tokens.increaseContrast ? 0.14 : 0.075)
                border.width: 1
                border.color: Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.08)
                Behavior on y {
                    NumberAnimation {
                        duration: Tokens.reduceMotion ? 150 : 320
                        easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.BezierSpline
                        easing.bezierCurve: [0.16, 1, 0.3, 1, 1, 1]
                    }
                }
            }
            Column {
                id: sectionList
                width: parent.width
                function rowOf(section) {
                    for (let i = 0; i < repeater.count; ++i) {
                        const item = repeater.itemAt(i)
                        if (item && item.sectionId === section) return item
                    }
                    return null
                }
                Repeater {
                    id: repeater
                    model: sidebar.navigation.sections
                    AbstractButton {
                        id: rowButton
                        required property var modelData
                        readonly property string sectionId: modelData.id
                        readonly property bool selected: sidebar.navigation.section === sectionId
                        objectName: "section-" + sectionId
                        width: sectionList.width
                        height: 30
                        hoverEnabled: true
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.title
                        Accessible.selected: selected
                        onHoveredChanged: sidebar.setHovered(sectionId, hovered)
                        onClicked: sidebar.navigation.select(sectionId)
                        function accessiblePressAction() { if (rowButton.enabled) rowButton.clicked() }
                        background: Rectangle {
                            radius: 7
                            color: !rowButton.selected && sidebar.hovered === rowButton.sectionId
                                   ? (Tokens.dark, Tokens.primaryAt(0.04)) : "transparent"
                            Behavior on color { ColorAnimation { duration: Tokens.reduceMotion ? 120 : 180 } }
                        }
                        contentItem: Row {
                            leftPadding: 8
                            spacing: 8
                            Item {
                                width: 16
                                height: 30
                                Symbol {
                                    anchors.centerIn: parent
                                    name: rowButton.modelData.symbol
                                    size: 13
                                    color: rowButton.selected ? Tokens.primary : Tokens.inkTertiary
                                }
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: rowButton.modelData.title
                                textFormat: Text.PlainText
                                font: Tokens.appFont(13, rowButton.selected ? Font.Medium : Font.Normal)
                                color: rowButton.selected ? Tokens.primary : Tokens.inkSecondary
                            }
                        }
                    }
                }
            }
        }
    }

    Text {
        objectName: "versionFooter"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.bottomMargin: 16
        text: sidebar.navigation.versionLine
        textFormat: Text.PlainText
        font: Tokens.appFont(11, Font.Normal)
        color: Tokens.inkTertiary
    }
}
