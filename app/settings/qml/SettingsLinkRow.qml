// A row of a settings card that leads somewhere: to a page of the window (`destination`, with `job` for
// an OpenRouter model picker), listed only while the window has that page; or, with
// `leavesWindow`, out of the window (the desktop's settings), ending in "arrow.up.forward.app"
// instead of a chevron. Without a page it only runs `clicked`. `topDivider` draws the hairline
// above the row, so a row that comes and goes brings its divider with it.
//
// A row is hidden by setting `shown`, never `visible`; `listed` says whether it is in its card.
// Cards and dividers read `listed`: a row's `visible` is false while its page is made hidden,
// ahead of showing it, and a card bound to it would then stay hidden for good.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

ColumnLayout {
    id: link
    property QtObject navigation: null
    property string destination
    property string job
    property string title
    property string subtitle
    property string icon
    property string tileStyle: "solid"
    property color tileColor: Tokens.accent
    property string value
    property bool leavesWindow: false
    // A hairline above the row whenever a row of the card is shown before it.
    property bool topDivider: link.rowShownBefore()
    readonly property bool settingsCardRow: true
    property bool shown: true
    readonly property bool listed: link.shown && (link.destination.length === 0 ||
                                                  (link.navigation !== null && link.navigation.hasPage(link.destination, link.job)))

    function rowShownBefore() {
        const rows = link.parent ? link.parent.children : []
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i] === link) return false
            if (rows[i].settingsCardRow && rows[i].listed) return true
        }
        return false
    }
    signal clicked()

    Layout.fillWidth: true
    spacing: 0
    visible: link.listed

    RowDivider { visible: link.topDivider }
    AbstractButton {
        id: button
        objectName: "linkButton"
        Layout.fillWidth: true
        implicitHeight: row.implicitHeight
        padding: 0
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: link.subtitle.length > 0 ? link.title + ", " + link.subtitle : link.title
        // The value the row shows before its chevron ("On device", "Required").
        Accessible.description: link.value
        function accessiblePressAction() { if (button.enabled) button.clicked() }
        onClicked: {
            link.clicked()
            if (link.destination.length > 0 && link.navigation !== null) link.navigation.push(link.destination, link.job)
        }
        background: Item {}
        contentItem: PressableStyle {
            pressed: button.down
            SettingsRow {
                id: row
                width: button.width
                height: button.height
                title: link.title
                subtitle: link.subtitle
                icon: link.icon
                tileStyle: link.tileStyle
                tileColor: link.tileColor
                RowChevron {
                    visible: !link.leavesWindow
                    value: link.value
                }
                Symbol {
                    visible: link.leavesWindow
                    name: "arrow.up.forward.app"
                    size: 12
                    color: Tokens.inkSecondary
                }
            }
        }
    }
}
