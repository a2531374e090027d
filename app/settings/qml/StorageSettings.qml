// The storage page: what Quillory keeps on this computer, the actions that free space (each
// asks first) and the notes whose recordings take the most room.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Storage")

    // Measured each time the page comes on screen: files change behind its back. A page made
    // ahead changes visibility while it is being made, before it has its model.
    onVisibleChanged: if (page.model) page.model.setShown(visible)
    Component.onCompleted: page.model.setShown(visible)

    readonly property var tileColors: ({ "violet": Tokens.violet, "accent": Tokens.accent, "recording": Tokens.recording })

    CardSection {
        objectName: "usageCard"
        footer: qsTranslate("Quillory", "Measured on this device. Notes also live in your sync folder when sync is on; recordings and models never leave this device.")
        StorageBreakdown {
            objectName: "breakdown"
            model: page.model
        }
        Text {
            objectName: "progress"
            visible: page.model.measuring && page.model.itemsMeasured > 0
            Layout.leftMargin: 20
            Layout.bottomMargin: 12
            text: KitFormat.count("Measuring… %n item", "Measuring… %n items", page.model.itemsMeasured)
            font: Tokens.textScale, Tokens.appFont(12, Font.Normal)
            color: Tokens.inkTertiary
        }
    }

    CardSection {
        objectName: "freeUpCard"
        visible: page.model.hasReport
        title: qsTranslate("Quillory", "Free up space")
        Repeater {
            model: page.model.freeUpRows
            ColumnLayout {
                id: entry
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                // The rows that lead to another page do so while the window has that page;
                // until then they only show their size.
                readonly property string destination: entry.modelData.page
                readonly property bool leads: entry.destination.length > 0 && page.navigation !== null
                                              && page.navigation.hasPage(entry.destination)
                SettingsRow {
                    id: row
                    objectName: "row-" + entry.modelData.id
                    // Press feedback of the page's own buttons.
                    scale: tap.pressed ? 0.99 : 1
                    opacity: tap.pressed ? 0.82 : 1
                    Behavior on scale { NumberAnimation { duration: Tokens.reduceMotion ? 120 : 180; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutQuad } }
                    Behavior on opacity { NumberAnimation { duration: Tokens.reduceMotion ? 120 : 180; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutQuad } }
                    title: entry.modelData.title
                    subtitle: entry.modelData.subtitle
                    icon: entry.modelData.icon
                    tileStyle: "soft"
                    tileColor: page.tileColors[entry.modelData.tileColor]
                    tint: entry.modelData.danger ? Tokens.danger : Tokens.primary
                    Accessible.role: entry.destination.length > 0 && !entry.leads ? Accessible.StaticText : Accessible.Button
                    Accessible.name: entry.modelData.title
                    Accessible.description: entry.modelData.value
                    function accessiblePressAction() { if (enabled) activate() }
                    function activate() {
                        if (entry.leads) page.navigation.push(entry.destination)
                        else if (entry.destination.length === 0) page.model.askFreeUp(entry.modelData.id)
                    }
                    RowChevron {
                        visible: entry.leads
                        value: entry.modelData.value
                    }
                    Text {
                        visible: !entry.leads
                        text: entry.modelData.value
                        textFormat: Text.PlainText
                        font: Tokens.textScale, Tokens.appFont(12.5, Font.Normal)
                        color: Tokens.inkSecondary
                    }
                }
                RowDivider { visible: entry.modelData.id !== "notes" }
                TapHandler { id: tap; onTapped: row.activate() }
            }
        }
    }

    CardSection {
        objectName: "largestCard"
        visible: page.model.hasReport && page.model.largestRecordings.length > 0
        title: qsTranslate("Quillory", "Largest recordings")
        footer: qsTranslate("Quillory", "Removing a recording keeps the note and its text.")
        Repeater {
            model: page.model.largestRecordings
            ColumnLayout {
                id: recording
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                SettingsRow {
                    title: recording.modelData.title
                    subtitle: recording.modelData.subtitle
                    icon: "waveform"
                    Text {
                        text: recording.modelData.sizeText
                        textFormat: Text.PlainText
                        font: Tokens.textScale, Tokens.appFont(12.5, Font.Normal)
                        color: Tokens.inkSecondary
                    }
                    IconButton {
                        objectName: "remove-" + recording.modelData.id
                        systemName: "trash"
                        size: 28
                        tint: Tokens.inkTertiary
                        help: qsTranslate("Quillory", "Remove recording")
                        onClicked: page.model.askRemoveRecording(recording.modelData.id)
                    }
                }
                RowDivider { visible: recording.index < page.model.largestRecordings.length - 1 }
            }
        }
    }

    ConfirmDelete {
        parent: page
        slot: page.model.confirmation
    }
}
