// The microphone page (over MicrophoneSettingsModel): the sound server's inputs, the default one
// marked; choosing one makes it the default input of the whole desktop. A warning leads when the
// default input is a Bluetooth headset.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: page
    required property QtObject model
    title: qsTranslate("Quillory", "Microphone")

    Component.onCompleted: page.model.reload()

    CardSection {
        objectName: "bluetoothWarning"
        visible: page.model.showBluetoothWarning
        SettingsRow {
            title: qsTranslate("Quillory", "Bluetooth microphone")
            subtitle: qsTranslate("Quillory", "Headsets switch to a low-quality call mode while recording and add delay. The built-in microphone usually gives a more accurate transcript.")
            icon: "exclamationmark.triangle.fill"
            tileStyle: "solid"
            tileColor: Tokens.accentAmber
        }
    }

    CardSection {
        objectName: "devicesCard"
        title: qsTranslate("Quillory", "Record from")
        footer: qsTranslate("Quillory", "This sets the default input of your sound server, the same as your desktop's sound settings, so other apps follow it too.")
        Repeater {
            model: page.model.deviceRows
            ColumnLayout {
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                ChoiceRow {
                    objectName: "device" + index
                    title: modelData.title
                    subtitle: modelData.subtitle
                    symbol: modelData.icon
                    tint: modelData.tint === "amber" ? Tokens.accentAmber : Tokens.accent
                    isSelected: modelData.selected
                    onClicked: page.model.select(modelData.id)
                }
                RowDivider { visible: index < page.model.deviceRows.length - 1 }
            }
        }
    }
}
