// A settings page: a back button (also Ctrl+[) unless the page is a section's first, a large
// title, and the page's cards in a scrolling column at most 640 wide, centred. Inside the settings
// window `navigation` is the window's navigation: the back action pops this page, and link rows
// push theirs through it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

Rectangle {
    id: page
    property string title
    property bool isRoot: false
    property QtObject navigation: null
    default property alias content: stack.data
    signal back()

    onBack: if (page.navigation) page.navigation.back()

    color: Tokens.surfaceRaised
    // The page's plain controls (labels, sliders, spin boxes, progress bars, text areas) take the
    // kit's colours, light or dark with the desktop.
    palette.window: Tokens.surfaceRaised
    palette.windowText: Tokens.ink
    palette.base: Tokens.controlFill
    palette.alternateBase: Tokens.surfaceRaised
    palette.text: Tokens.ink
    palette.placeholderText: Tokens.inkTertiary
    palette.button: Tokens.controlFill
    palette.buttonText: Tokens.ink
    palette.brightText: Tokens.ink
    palette.light: Tokens.controlFill
    palette.midlight: Tokens.hairline
    palette.mid: Tokens.hairline
    palette.dark: Tokens.inkSecondary
    palette.shadow: Tokens.hairline
    palette.highlight: Tokens.accent
    palette.highlightedText: "#ffffff"

    Shortcut {
        sequence: "Ctrl+["
        // Only the page on top of the stack is visible; the pages under it keep still.
        enabled: !page.isRoot && page.visible
        onActivated: page.back()
    }

    KitScrollView {
        id: scroll
        scrolls: page.title
        anchors.fill: parent
        contentWidth: availableWidth

        Item {
            width: scroll.availableWidth
            implicitHeight: stack.implicitHeight + 100

            ColumnLayout {
                id: stack
                y: 40
                width: Math.max(0, Math.min(640, scroll.availableWidth - 88))
                x: (scroll.availableWidth - width) / 2
                spacing: 18

                // The button reaches 10 into the margin and the title starts 8 closer to it.
                Item {
                    visible: !page.isRoot
                    implicitHeight: 18
                    implicitWidth: backButton.implicitWidth - 10
                    AbstractButton {
                        function accessiblePressAction() { if (backButton.enabled) backButton.clicked() }  // a screen reader's press
                        id: backButton
                        objectName: "backButton"
                        x: -10
                        height: 26
                        hoverEnabled: true
                        padding: 8
                        Accessible.name: qsTranslate("Quillory", "Back")
                        onClicked: page.back()
                        background: Rectangle {
                            radius: 7
                            color: backButton.hovered ? Tokens.primaryAt(Tokens.neutralFillOpacity) : "transparent"
                        }
                        contentItem: PressableStyle {
                            pressed: backButton.down
                            implicitWidth: backRow.implicitWidth
                            implicitHeight: backRow.implicitHeight
                            Row {
                                id: backRow
                                spacing: 5
                                Symbol { name: "chevron.left"; size: 10; color: Tokens.primary; anchors.verticalCenter: parent.verticalCenter }
                                Text {
                                    text: qsTranslate("Quillory", "Back")
                                    font: Tokens.appFont(13, Font.Medium)
                                    color: Tokens.primary
                                }
                            }
                        }
                    }
                }
                Text {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 6
                    text: page.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: titleFont.family
                    font.pointSize: titleFont.pointSize
                    font.weight: titleFont.weight
                    font.letterSpacing: -0.8
                    color: Tokens.primary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    readonly property font titleFont: Tokens.appFont(26, Font.DemiBold)
                }
            }
        }
    }
}
