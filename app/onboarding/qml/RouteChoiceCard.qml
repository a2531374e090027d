// One selectable route: tile, selection mark, title, explanation and bullets, in the route's tint.
// A radio button without its indicator, so that a screen reader hears the cards as one choice
// (a plain button puts its own role back over the declared one once accessibility comes on).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

RadioButton {
    id: card
    property string title
    property string subtitle
    property var bullets: []
    property string symbol
    property color tint: Tokens.accent
    property bool isSelected: false
    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 28
    padding: 0
    checkable: false
    autoExclusive: false
    checked: isSelected
    indicator: null
    Accessible.role: Accessible.RadioButton
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.checkable: true
    Accessible.checked: isSelected
    // A screen reader may press or toggle a radio button: either chooses the card. The role lists
    // both actions already; handlers of Qt's accessible actions would list each a second time, so
    // the card answers them through the functions Qt calls when no handler takes an action.
    function accessiblePressAction() { if (card.enabled) card.clicked() }
    function accessibleToggleAction() { if (card.enabled) card.clicked() }

    background: Rectangle {
        radius: 14
        color: card.isSelected ? Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.12) : Tokens.controlFill
        border.width: card.isSelected ? 1.5 : 1
        border.color: card.isSelected ? Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.6)
                                      : Tokens.primaryAt(Tokens.increaseContrast ? 0.22 : 0.08)
    }
    contentItem: PressableStyle {
        pressed: card.down
        pressScale: 0.99
        dim: 0.82
        // The tile, the title with the explanation and the bullets on one line under it, the mark.
        RowLayout {
            id: column
            x: 14
            y: 14
            width: card.width - 28
            spacing: 12
            IconTile { systemName: card.symbol; tileStyle: "solid"; tint: card.tint; size: 36; Layout.alignment: Qt.AlignTop }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    text: card.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Tokens.textScale, Tokens.textStyle("body", Font.DemiBold)
                    color: Tokens.primary
                }
                Text {
                    Layout.fillWidth: true
                    text: card.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Tokens.textScale, Tokens.textStyle("caption")
                    color: Tokens.inkSecondary
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 10
                    Repeater {
                        model: card.bullets
                        Row {
                            required property string modelData
                            spacing: 4
                            Symbol { name: "checkmark"; size: Tokens.scaled(10); color: card.tint; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                text: modelData
                                textFormat: Text.PlainText
                                font: Tokens.textScale, Tokens.textStyle("caption2", Font.DemiBold)
                                color: card.tint
                            }
                        }
                    }
                }
            }
            Symbol {
                Layout.alignment: Qt.AlignTop
                name: card.isSelected ? "checkmark.circle.fill" : "circle"
                size: Tokens.scaled(20)
                color: card.isSelected ? card.tint : (Tokens.dark, Tokens.primaryAt(0.35))
            }
        }
    }
}
