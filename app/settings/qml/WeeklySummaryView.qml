// The week page: the last seven days' figures in three rows of two cells, and the words of each
// day as bars, today's last and in violet.
import QtQuick
import QtQuick.Layouts
import Quillory.UiKit

SettingsPageScaffold {
    id: root
    required property QtObject model
    title: qsTranslate("Quillory", "Your week")
    Component.onCompleted: root.model.refresh()

    CardSection {
        title: qsTranslate("Quillory", "Last 7 days")
        footer: root.model.footer

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                rowSpacing: 12
                columnSpacing: 12
                Repeater {
                    model: root.model.cells
                    Rectangle {
                        required property var modelData
                        required property int index
                        objectName: "cell" + index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: cellColumn.implicitHeight + 24
                        radius: 10
                        color: (Tokens.dark, Tokens.primaryAt(0.06))
                        ColumnLayout {
                            id: cellColumn
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: 12
                            spacing: 2
                            Text {
                                objectName: "value"
                                text: modelData.value
                                textFormat: Text.PlainText
                                font: Tokens.appFont(22, Font.Bold)
                                color: Tokens.primary
                            }
                            Text {
                                text: modelData.label
                                textFormat: Text.PlainText
                                font: Tokens.appFont(12, Font.Normal)
                                color: Tokens.inkSecondary
                            }
                        }
                    }
                }
            }

            RowLayout {
                objectName: "dayBars"
                Layout.fillWidth: true
                Layout.topMargin: 8
                implicitHeight: 70
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: root.model.barsDescription
                readonly property real peak: Math.max(1, Math.max.apply(null, root.model.perDay))
                Repeater {
                    model: root.model.perDay
                    ColumnLayout {
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignBottom
                        spacing: 4
                        Accessible.ignored: true
                        Rectangle {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignBottom
                            implicitHeight: Math.max(modelData * 50 / parent.parent.peak, 3)
                            radius: 4
                            readonly property bool today: index === root.model.perDay.length - 1
                            color: today ? Tokens.violet : Qt.rgba(0.09, 0.51, 0.98, 0.85)
                        }
                        Text {
                            Layout.alignment: Qt.AlignHCenter
                            text: root.model.dayLabels[index] || ""
                            textFormat: Text.PlainText
                            font: Tokens.appFont(11, Font.Normal)
                            color: Tokens.inkTertiary
                        }
                    }
                }
            }
        }
    }
}
