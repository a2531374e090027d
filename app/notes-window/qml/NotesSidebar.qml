// The notes window's sidebar: the five scopes with their counts, the applications notes went to
// (at most eight, most notes first), and at the bottom the statistics page and the settings.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Item {
    id: sidebar
    required property QtObject workspace
    property QtObject host: null

    readonly property var scopes: [
        { kind: "all", title: qsTranslate("Quillory", "All notes"), symbol: "tray.full" },
        { kind: "starred", title: qsTranslate("Quillory", "Starred"), symbol: "star" },
        { kind: "todos", title: qsTranslate("Quillory", "To-dos"), symbol: "checklist" },
        { kind: "recordings", title: qsTranslate("Quillory", "Recordings"), symbol: "waveform" },
        { kind: "attention", title: qsTranslate("Quillory", "Needs attention"), symbol: "exclamationmark.triangle.fill" }
    ]

    // The width at which every scope's title shows whole beside its count (selected, so in bold):
    // the window keeps the sidebar no narrower on a small screen.
    readonly property real scopesWidth: {
        let title = 0
        for (const scope of sidebar.scopes) title = Math.max(title, titleMetrics.advanceWidth(scope.title))
        const all = sidebar.workspace.counts["all"] || 0
        const count = countMetrics.advanceWidth(all.toLocaleString(rowLook.locale, "f", 0))
        return Math.ceil(24 + 10 + rowLook.symbolSize + 9 + title + 6 + count + 10)
    }
    FontMetrics { id: titleMetrics; font: rowLook.selectedFont }
    FontMetrics { id: countMetrics; font: rowLook.countFont }

    // What every row draws with, worked out once: each call into the tokens from each row costs
    // the window's first frame.
    QtObject {
        id: rowLook
        readonly property real height: Tokens.textScale, Tokens.scaled(30)
        readonly property real symbolSize: Tokens.textScale, Tokens.scaled(14)
        readonly property real appIconSize: Tokens.textScale, Tokens.scaled(16)
        readonly property font font: Tokens.textScale, Tokens.textStyle("body", Font.Normal)
        readonly property font selectedFont: Tokens.textScale, Tokens.textStyle("body", Font.DemiBold)
        readonly property font countFont: Tokens.textScale, Tokens.appFont(11, Font.Normal, true)
        readonly property color selectedFill: Tokens.primaryAt(Tokens.neutralFillOpacity * 1.6)
        readonly property color hoveredFill: (Tokens.dark, Tokens.primaryAt(0.04))
        readonly property var locale: Qt.locale()
    }

    component ScopeRow: AbstractButton {
        function accessiblePressAction() { if (row.enabled) row.clicked() }  // a screen reader's press
        function accessibleToggleAction() { if (row.enabled) row.clicked() }  // or its toggle: the row is checkable
        id: row
        property string symbol
        // An application's row shows the application's own icon instead of a symbol.
        property bool isApp: false
        property string bundleID
        property int count: 0
        property bool selected: false
        property bool showsCount: true
        // The sidebar's fonts, fills and sizes.
        required property QtObject look
        width: parent ? parent.width : 0
        height: row.look.height
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: text
        // The count the row shows after its title.
        Accessible.description: showsCount ? KitFormat.count("%n note", "%n notes", count) : ""
        Accessible.checkable: true
        Accessible.checked: selected
        background: Rectangle {
            radius: 7
            color: row.selected ? row.look.selectedFill : row.hovered ? row.look.hoveredFill : "transparent"
        }
        contentItem: Item {
            // Only the icon the row shows: the application's own, or the scope's symbol.
            Loader {
                id: icon
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: row.isApp ? row.look.appIconSize : row.look.symbolSize
                height: width
                sourceComponent: row.isApp ? appIcon : scopeSymbol
                Component {
                    id: scopeSymbol
                    Symbol {
                        name: row.symbol
                        size: icon.width
                        color: row.selected ? Tokens.ink : Tokens.inkSecondary
                    }
                }
                Component {
                    id: appIcon
                    AppGlyph {
                        bundleID: row.bundleID
                        name: row.text
                        size: icon.width
                    }
                }
            }
            Text {
                anchors.left: icon.right
                anchors.leftMargin: 9
                anchors.right: countLabel.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: row.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: row.selected ? row.look.selectedFont : row.look.font
                color: Tokens.ink
            }
            Text {
                id: countLabel
                visible: row.showsCount
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: row.count.toLocaleString(row.look.locale, "f", 0)
                textFormat: Text.PlainText
                font: row.look.countFont
                color: Tokens.inkTertiary
            }
        }
    }

    Flickable {
        anchors.fill: parent
        anchors.topMargin: 44
        anchors.bottomMargin: 88
        contentHeight: column.implicitHeight
        clip: true

        Column {
            id: column
            x: 12
            width: parent.width - 24
            spacing: 2

            Repeater {
                model: sidebar.scopes
                ScopeRow {
                    required property var modelData
                    look: rowLook
                    objectName: "scope-" + modelData.kind
                    text: modelData.title
                    symbol: modelData.symbol
                    count: sidebar.workspace.counts[modelData.kind] || 0
                    selected: !sidebar.workspace.showsInsights && sidebar.workspace.scopeKind === modelData.kind
                    onClicked: sidebar.workspace.setScope(modelData.kind, "")
                }
            }

            Item { width: 1; height: 14; visible: sidebar.workspace.apps.length > 0 }
            Text {
                visible: sidebar.workspace.apps.length > 0
                x: 10
                text: qsTranslate("Quillory", "Apps")
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.textStyle("caption", Font.DemiBold)
                color: Tokens.inkTertiary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item { width: 1; height: 4; visible: sidebar.workspace.apps.length > 0 }
            Repeater {
                model: sidebar.workspace.apps
                ScopeRow {
                    required property var modelData
                    look: rowLook
                    objectName: "app-" + modelData.name
                    text: modelData.name
                    isApp: true
                    bundleID: modelData.bundleID
                    count: modelData.count
                    selected: !sidebar.workspace.showsInsights && sidebar.workspace.scopeKind === "app"
                              && sidebar.workspace.scopeApp === modelData.name
                    onClicked: sidebar.workspace.setScope("app", modelData.name)
                }
            }
        }
    }

    ScopeRow {
        objectName: "insightsButton"
        look: rowLook
        anchors.bottom: settingsRow.top
        anchors.bottomMargin: 2
        x: 12
        width: parent.width - 24
        text: qsTranslate("Quillory", "Insights")
        symbol: "chart.bar.fill"
        showsCount: false
        selected: sidebar.workspace.showsInsights
        onClicked: sidebar.workspace.showsInsights = true
    }
    ScopeRow {
        id: settingsRow
        look: rowLook
        objectName: "settingsButton"
        visible: sidebar.host !== null
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        x: 12
        width: parent.width - 24
        text: qsTranslate("Quillory", "Settings")
        symbol: "gearshape"
        showsCount: false
        onClicked: sidebar.host.openSettings()
    }
}
