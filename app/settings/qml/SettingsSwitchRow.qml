// A settings row whose trailing part is the settings switch, bound to the Boolean property `key`
// of `target`; `topDivider` draws the hairline above it. Hidden by setting `shown` (see
// SettingsLinkRow: cards and dividers read `listed`, never `visible`).
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

ColumnLayout {
    id: switchRow
    property QtObject target
    property string key
    property string title
    property string subtitle
    property string icon
    property string tileStyle: "solid"
    property color tileColor: Tokens.accent
    property bool wholeSubtitle: false
    // A hairline above the row whenever a row of the card is shown before it.
    property bool topDivider: switchRow.rowShownBefore()
    readonly property bool settingsCardRow: true
    property bool shown: true
    readonly property bool listed: switchRow.shown

    function rowShownBefore() {
        const rows = switchRow.parent ? switchRow.parent.children : []
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i] === switchRow) return false
            if (rows[i].settingsCardRow && rows[i].listed) return true
        }
        return false
    }
    property alias switchEnabled: toggle.enabled

    Layout.fillWidth: true
    spacing: 0
    visible: switchRow.listed

    RowDivider { visible: switchRow.topDivider }
    SettingsRow {
        title: switchRow.title
        subtitle: switchRow.subtitle
        icon: switchRow.icon
        tileStyle: switchRow.tileStyle
        tileColor: switchRow.tileColor
        trailingIsControl: true
        wholeSubtitle: switchRow.wholeSubtitle
        SettingsSwitch {
            id: toggle
            objectName: "switch-" + switchRow.key
            target: switchRow.target
            key: switchRow.key
        }
    }
}
