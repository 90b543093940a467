-- The message box: a veil over the screen, a panel with a title band, the message kind's picture
-- ("image") beside six text lines, the game's head ("icon") in the band, and the buttons "ok" and
-- "cancel" (the box hides "cancel" when it has no caption). The box's window function fills the
-- texts and pictures before it shows.

local sheet = "gui_controls"   -- 256 x 128: the panel at (0, 0) 128 x 128, border 24
local system = "gui_system"    -- 256 x 256: the buttons at (96, 0) and (96, 32), 64 x 32, border 8
local font = "font_system"

-- A rectangle of a sheet in pixels from its top left, as texture coordinates (v upwards).
local function uv(ctrl, x, y, w, h, sw, sh, part)
	ctrl:SetUVPos(x / sw, 1 - (y + h) / sh, part)
	ctrl:SetUVSize(w / sw, h / sh, part)
end

local function text(ctrl, w, h)
	ctrl:SetTexture(font)
	ctrl:SetFontPrt(font)
	ctrl:SetSizePrt(w, h, 0)
end

local function button(wnd, name, x)
	local b = cButtonHighlightCtrl(wnd, name)
	b:SetTexture(system, cCtrl.e_btnNormal + cCtrl.e_btnPush)
	uv(b, 96, 0, 64, 32, 256, 256, cCtrl.e_btnNormal)
	uv(b, 96, 32, 64, 32, 256, 256, cCtrl.e_btnPush)
	b:SetUVSize(8 / 256, 8 / 256, cCtrl.e_btnNormal + cCtrl.e_btnPush + cCtrl.e_frmBorder)
	b:SetPos(x, 170, 0)
	b:SetSize(130, 40, 0)
	b:SetSize(10, 10, cCtrl.e_frmBorder)
	b:SetTexture(font, cCtrl.e_btnFont)
	b:SetFontPrt(font)
	b:SetSizePrt(11, 15, 0)
	b:SetText(name)
end

function FillWindow(wnd)
	wnd:SetActive(true)
	wnd:SetModal(true)

	-- The veil: the dark inside of the list box, stretched over the screen.
	local veil = cImageCtrl(wnd, "veil")
	veil:SetTexture(sheet)
	uv(veil, 144, 16, 32, 32, 256, 128, 0)
	veil:SetPos(0, 0, 0)
	veil:SetSize(800, 600, 0)

	local panel = cFrameCtrl(wnd, "panel")
	panel:SetTexture(sheet)
	uv(panel, 0, 0, 128, 128, 256, 128, 0)
	panel:SetUVSize(24 / 256, 24 / 128, cCtrl.e_frmBorder)
	panel:SetPos(130, 150, 0)
	panel:SetSize(540, 300, 0)
	panel:SetSize(24, 24, cCtrl.e_frmBorder)

	local icon = cImageCtrl(wnd, "icon")
	icon:SetTexture("icon_head")
	icon:SetPos(144, 406, 0)
	icon:SetSize(36, 36, 0)

	local title = cLabelSysCtrl(wnd, "title")
	text(title, 13, 18)
	title:SetAlign(cAlign.Left + cAlign.Middle)
	title:SetColor(0.85, 0.92, 1.0)
	title:SetPos(190, 410, 0)
	title:SetSize(460, 30, 0)
	title:SetText("")

	local image = cImageCtrl(wnd, "image")
	image:SetTexture("icon_info")
	image:SetPos(156, 286, 0)
	image:SetSize(80, 80, 0)

	-- Six lines, the first at the top: the longest message, the congratulation, has six.
	for i = 0, 5 do
		local line = cLabelSysCtrl(wnd, "line" .. i)
		text(line, 10, 14)
		line:SetAlign(cAlign.Left + cAlign.Middle)
		line:SetColor(0.95, 0.95, 1.0)
		line:SetPos(256, 370 - i * 24, 0)
		line:SetSize(400, 22, 0)
		line:SetText("")
	end

	button(wnd, "ok", 250)
	button(wnd, "cancel", 420)
end
