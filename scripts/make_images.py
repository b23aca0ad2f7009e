#!/usr/bin/env python3
"""Writes the program's images (SVG) under resources/brelvo/ui/images/.

Glyphs come from the Adwaita symbolic icons of Debian's adwaita-icon-theme
(CC-BY-SA 3.0 / LGPL-3, see LICENSE-adwaita beside the images), recoloured and
combined with badges; source-kind marks, logos, splash pictures and backgrounds are
drawn here. IconFactory renders each file at the size its catalogue name gives.
Run from the repository root: python3 scripts/make_images.py
"""
import os
import re
import sys

ADW = '/usr/share/icons/Adwaita/scalable'
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'brelvo', 'ui', 'images')

BLUE, BLUE_H = '#2f6fb8', '#4f93e0'
GREEN, GREEN_H = '#2e8b3a', '#45b553'
RED, RED_H = '#c8372d', '#ea5a4f'
AMBER, AMBER_H = '#d48a10', '#f2aa30'
GREY, GREY_H = '#6f6f6f', '#9a9a9a'
SLATE = '#4d5b6a'
WHITE = '#ffffff'
FONT = 'DejaVu Sans'

BRANDS = {  # source kind: (colour, letter)
    'google': ('#4285f4', 'G'), 'outlook': ('#0a64ad', 'O'), 'ical': ('#e8711a', 'i'),
    'thirtyboxes': ('#6a9f2a', '30'), 'appleical': ('#c62828', 'A'), 'hub': ('#00897b', 'H'),
    'local': ('#3f51b5', 'B'), 'brelvo': ('#3f51b5', 'B'), 'facebook': ('#3b5998', 'f'),
}


def adw(name, colour):
    """Inner elements of an Adwaita symbolic icon, recoloured."""
    path = os.path.join(ADW, name + '-symbolic.svg')
    text = open(path, encoding='utf-8').read()
    inner = re.search(r'<svg[^>]*>(.*)</svg>', text, re.S).group(1)
    inner = re.sub(r'fill="#[0-9a-fA-F]{6}"', 'fill="%s"' % colour, inner)
    inner = re.sub(r'fill:#[0-9a-fA-F]{6}', 'fill:%s' % colour, inner)
    return inner.strip()


def svg(w, h, body, vw=16, vh=16):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %g %g">\n%s\n</svg>\n'
            % (w, h, vw, vh, body))


def text(x, y, s, size, colour, weight='bold', anchor='middle', family=FONT, extra=''):
    return ('<text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" fill="%s" '
            'text-anchor="%s"%s>%s</text>' % (x, y, family, size, weight, colour, anchor, extra, s))


def scaled(inner, scale, dx=0, dy=0):
    return '<g transform="translate(%g %g) scale(%g)">%s</g>' % (dx, dy, scale, inner)


def badge(kind, colour):
    """A small round mark in the lower right corner of a 16-unit picture."""
    c = '<circle cx="12" cy="12" r="4" fill="%s" stroke="#ffffff" stroke-width="0.8"/>' % colour
    if kind == 'plus':
        return c + '<path d="M12 9.6v4.8M9.6 12h4.8" stroke="#fff" stroke-width="1.4"/>'
    if kind == 'minus':
        return c + '<path d="M9.6 12h4.8" stroke="#fff" stroke-width="1.4"/>'
    if kind == 'x':
        return c + '<path d="M10.3 10.3l3.4 3.4M13.7 10.3l-3.4 3.4" stroke="#fff" stroke-width="1.3"/>'
    if kind == 'check':
        return c + '<path d="M10 12.2l1.4 1.4 2.6-2.8" fill="none" stroke="#fff" stroke-width="1.3"/>'
    if kind == 'warn':
        return c + text(12, 14.2, '!', 6, '#fff')
    if kind == 'open':
        return c + '<path d="M10 14l4-4M11.2 10h2.8v2.8" fill="none" stroke="#fff" stroke-width="1.2"/>'
    if kind == 'sync':
        return c + '<path d="M9.8 12a2.2 2.2 0 0 1 3.9-1.4M14.2 12a2.2 2.2 0 0 1-3.9 1.4" fill="none" stroke="#fff" stroke-width="1.1"/>'
    if kind == 'share':
        return c + '<path d="M10 13.5l4-3M10.2 10.5h3.8v3" fill="none" stroke="#fff" stroke-width="1.1"/>'
    return c + text(12, 14.3, kind, 5.5, '#fff')


def calendar_page(top, letter=None, letter_colour=None, body='#ffffff'):
    """A calendar sheet with a coloured band and an optional letter."""
    s = ('<rect x="1" y="2" width="14" height="13" rx="2" fill="%s" stroke="#5a5a5a" stroke-width="0.8"/>'
         '<path d="M1.4 6V4a1.6 1.6 0 0 1 1.6-1.6h10a1.6 1.6 0 0 1 1.6 1.6v2z" fill="%s"/>'
         '<rect x="4" y="0.8" width="1.4" height="3" rx="0.5" fill="#5a5a5a"/>'
         '<rect x="10.6" y="0.8" width="1.4" height="3" rx="0.5" fill="#5a5a5a"/>' % (body, top))
    if letter:
        size = 7.5 if len(letter) == 1 else 6
        s += text(8, 13.4, letter, size, letter_colour or top)
    else:
        for yy in (8, 11):
            for xx in (3.5, 7, 10.5):
                s += '<rect x="%g" y="%g" width="2" height="2" fill="#9a9a9a"/>' % (xx, yy)
    return s


def brand_square(kind):
    colour, letter = BRANDS[kind]
    size = 10 if len(letter) == 1 else 7.5
    return ('<rect x="0.5" y="0.5" width="15" height="15" rx="3.5" fill="%s"/>' % colour
            + text(8, 12, letter, size, '#fff'))


def brelvo_mark(cx, cy, r, colour='#ffffff', accent='#7fb8ff'):
    """The program's mark: two arrows chasing each other round a calendar dot."""
    return ('<g fill="none" stroke-width="%g" stroke-linecap="round">'
            '<path d="M%g %g A%g %g 0 0 1 %g %g" stroke="%s"/>'
            '<path d="M%g %g A%g %g 0 0 1 %g %g" stroke="%s"/></g>'
            '<path d="M%g %g l%g %g l%g %g z" fill="%s"/>'
            '<path d="M%g %g l%g %g l%g %g z" fill="%s"/>'
            '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>'
            % (r * 0.22,
               cx - r, cy, r, r, cx + r, cy, colour,
               cx + r, cy, r, r, cx - r, cy, accent,
               cx + r - r * 0.3, cy - r * 0.05, r * 0.6, 0, -r * 0.3, r * 0.45, colour,
               cx - r + r * 0.3, cy + r * 0.05, -r * 0.6, 0, r * 0.3, -r * 0.45, accent,
               cx - r * 0.35, cy - r * 0.35, r * 0.7, r * 0.7, r * 0.12, colour))


def logo(w, h, name, sub, colour):
    """A product logo: the mark in a rounded tile and the product name."""
    tile = h * 0.8
    s = ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>'
         % (h * 0.1, h * 0.1, tile, tile, tile * 0.22, colour))
    s += brelvo_mark(h * 0.1 + tile / 2, h / 2, tile * 0.3)
    s += text(h * 1.0, h * 0.55, name, h * 0.3, '#2b2b2b', anchor='start')
    if sub:
        s += text(h * 1.0, h * 0.85, sub, h * 0.2, colour, weight='normal', anchor='start')
    return svg(w, h, s, w, h)


def splash(w, h, title, sub, colour):
    s = ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#3c3f44"/><stop offset="1" stop-color="#17191c"/></linearGradient></defs>'
         '<rect width="%d" height="%d" fill="url(#g)"/>' % (w, h))
    s += '<rect x="0" y="%g" width="%d" height="4" fill="%s"/>' % (h - 4, w, colour)
    s += ('<rect x="24" y="%g" width="%g" height="%g" rx="16" fill="%s"/>' % (h / 2 - 40, 80, 80, colour))
    s += brelvo_mark(64, h / 2, 24)
    s += text(124, h / 2 + 2, title, 30, '#ffffff', anchor='start')
    s += text(126, h / 2 + 28, sub, 13, '#b8c4d0', weight='normal', anchor='start')
    return svg(w, h, s, w, h)


def panel(w, h, title, colour, vertical_text=True, top=0, plain=False, end='#1e2226'):
    """`top`: room kept free above the picture (for a wizard's step list); `plain`: the
    gradient from `colour` to `end` alone."""
    s = ('<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
         '<rect width="%d" height="%d" fill="url(#g)"/>' % (colour, end, w, h))
    if plain:
        pass
    elif w >= 100:
        s += brelvo_mark(w / 2, top + 70, 28)
        s += text(w / 2, top + 140, title, 15, '#ffffff')
        for i in range(5 if top == 0 else 3):
            s += ('<rect x="%g" y="%g" width="%g" height="10" rx="3" fill="#ffffff" fill-opacity="%g"/>'
                  % (24, top + 175 + i * 24, w - 48, 0.22 - i * 0.03))
    else:
        s += brelvo_mark(w / 2, 30, 12)
        s += '<rect x="%g" y="60" width="2" height="%g" fill="#ffffff" fill-opacity="0.3"/>' % (w / 2 - 1, h - 80)
    return svg(w, h, s, w, h)


def dot(colour, r=5.5, cx=8, cy=8):
    return ('<defs><radialGradient id="b" cx="0.35" cy="0.35" r="0.7">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0.8"/><stop offset="1" stop-color="%s"/>'
            '</radialGradient></defs><circle cx="%g" cy="%g" r="%g" fill="%s"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="url(#b)"/>' % (colour, cx, cy, r, colour, cx, cy, r))


def square(inner):
    return inner


def recipes():
    """Path (as in the catalogue, without extension) -> (width, height, viewW, viewH, body)."""
    r = {}

    def put(path, body, w=None, h=None, vw=16, vh=16):
        m = re.search(r'_(\d+)(?:x(\d+))?$', path)
        if w is None:
            w = int(m.group(1))
            h = int(m.group(2) or m.group(1))
        r[path] = (w, h, vw, vh, body)

    # accounts
    put('accounts/add_16', adw('status/avatar-default', SLATE) + badge('plus', GREEN))
    put('accounts/check_8', '<path d="M2 8.5l4 4L14 4" fill="none" stroke="%s" stroke-width="3"/>' % GREEN)
    put('accounts/delete_16', adw('status/avatar-default', SLATE) + badge('x', RED))
    put('accounts/edit_16', adw('status/avatar-default', SLATE) + scaled(adw('actions/document-edit', AMBER), 0.6, 7, 7))

    # backgrounds
    # The About box lays its own logo and dark texts over this light backdrop.
    put('backgrounds/about_bg_290x360', panel(290, 360, '', '#ffffff', plain=True, end='#d9e1ea').split('\n', 2)[2].rsplit('</svg>', 1)[0], vw=290, vh=360)
    put('backgrounds/wizard_leftpanel_48x365', panel(48, 365, '', '#3a4a5c').split('\n', 2)[2].rsplit('</svg>', 1)[0], vw=48, vh=365)
    put('backgrounds/calendar_apps_leftpanel_171x324', panel(171, 324, 'Calendar Apps', '#4a3a5c').split('\n', 2)[2].rsplit('</svg>', 1)[0], vw=171, vh=324)
    put('backgrounds/calendar_wizard_leftpanel_171x324', panel(171, 324, 'New Calendar', '#2f5a8a').split('\n', 2)[2].rsplit('</svg>', 1)[0], vw=171, vh=324)
    # The first-run wizard lists its three steps (20 pixels each) at the top.
    put('backgrounds/zovadiv_wizard_leftpanel_171x324', panel(171, 324, 'Brelvo Vuzivad', '#3a4a5c', top=70).split('\n', 2)[2].rsplit('</svg>', 1)[0], vw=171, vh=324)
    rep = '<rect width="144" height="132" fill="#dfe9f5"/>'
    for yy in range(0, 132, 12):
        rep += '<path d="M0 %d H144" stroke="#c3d4ea" stroke-width="1"/>' % yy
    for xx in range(0, 144, 12):
        rep += '<path d="M%d 0 V132" stroke="#c3d4ea" stroke-width="1"/>' % xx
    put('backgrounds/blue_repeat_144x132', rep, vw=144, vh=132)
    put('backgrounds/toast_bg_250x180',
        '<defs><linearGradient id="t" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/>'
        '<stop offset="1" stop-color="#e4e8ee"/></linearGradient></defs>'
        '<rect x="0.5" y="0.5" width="249" height="179" rx="8" fill="url(#t)" stroke="#80aacb"/>'
        '<rect x="0.5" y="0.5" width="249" height="26" rx="8" fill="#80aacb"/>'
        '<rect x="0.5" y="14" width="249" height="13" fill="#80aacb"/>', vw=250, vh=180)
    put('backgrounds/fb_add_application_190x94',
        '<rect x="1" y="1" width="188" height="92" rx="8" fill="#ffffff" stroke="#3b5998" stroke-width="2"/>'
        '<rect x="14" y="22" width="50" height="50" rx="10" fill="#3b5998"/>' + text(39, 62, 'f', 40, '#fff')
        + text(76, 44, 'Add', 16, '#3b5998', anchor='start') + text(76, 66, 'Application', 16, '#3b5998', anchor='start'),
        vw=190, vh=94)

    # calendar
    put('calendar/add_source_16', calendar_page(BLUE) + badge('plus', GREEN))
    put('calendar/add_source_24', calendar_page(BLUE) + badge('plus', GREEN))
    put('calendar/delete_16', calendar_page(BLUE) + badge('x', RED))
    put('calendar/delete_24', calendar_page(BLUE) + badge('x', RED))
    put('calendar/open_16', calendar_page(BLUE) + badge('open', GREEN))
    put('calendar/open_24', calendar_page(BLUE) + badge('open', GREEN))
    put('calendar/not_shared_16', calendar_page(GREY) + badge('minus', GREY))
    put('calendar/not_shared_24', calendar_page(GREY) + badge('minus', GREY))
    put('calendar/facebook_disabled_16', calendar_page('#8b9dc3', 'f', '#8b9dc3') + badge('x', GREY))
    put('calendar/facebook_disabled_24', calendar_page('#8b9dc3', 'f', '#8b9dc3') + badge('x', GREY))
    put('calendar/warning_16', adw('status/dialog-warning', AMBER))
    for kind in ('google', 'hub', 'ical', 'local', 'outlook', 'thirtyboxes', 'appleical'):
        colour, letter = BRANDS[kind]
        for size in (16, 24):
            put('calendar/cal_%s_%d' % (kind, size), calendar_page(colour, letter))
    for size in (16, 24):
        put('calendar/cal_sync_%d' % size, calendar_page(BLUE) + badge('sync', BLUE))
        put('calendar/cal_share_%d' % size, calendar_page(BLUE) + badge('share', GREEN))
    put('calendar/cal_16', calendar_page(BLUE))

    # calbrowser
    put('calbrowser/newcal_24', calendar_page(BLUE) + badge('plus', GREEN))
    put('calbrowser/newcal_32', calendar_page(BLUE) + badge('plus', GREEN))
    funnel = lambda c: '<path d="M1.5 2h13l-5 6v6l-3-1.5V8z" fill="%s"/>' % c
    put('calbrowser/newfilter_16', funnel(SLATE) + badge('plus', GREEN))
    put('calbrowser/newfilter_hover_16', funnel(BLUE_H) + badge('plus', GREEN_H))
    put('calbrowser/newfilter_24', funnel(SLATE) + badge('plus', GREEN))
    put('calbrowser/newfolder_16', adw('places/folder', AMBER) + badge('plus', GREEN))
    put('calbrowser/newfolder_24', adw('places/folder', AMBER) + badge('plus', GREEN))
    put('calbrowser/clear_16', adw('actions/edit-clear', GREY))
    put('calbrowser/clear_hover_16', adw('actions/edit-clear', RED_H))
    put('calbrowser/collapse_16', adw('actions/go-up', GREY))
    put('calbrowser/collapse_hover_16', adw('actions/go-up', BLUE_H))
    put('calbrowser/expand_16', adw('actions/go-down', GREY))
    put('calbrowser/expand_hover_16', adw('actions/go-down', BLUE_H))
    put('calbrowser/select_all_16', adw('actions/edit-select-all', GREY))
    put('calbrowser/select_all_hover_16', adw('actions/edit-select-all', BLUE_H))
    put('calbrowser/filter_16', funnel(SLATE))
    put('calbrowser/filter_24', funnel(SLATE))
    put('calbrowser/folder_16', adw('places/folder', AMBER))
    put('calbrowser/folder_24', adw('places/folder', AMBER))
    put('calbrowser/share_24', adw('emblems/emblem-shared', GREEN))
    put('calbrowser/brelvo_library_24', adw('places/user-bookmarks', BLUE))
    put('calbrowser/filter_contact_16', funnel(SLATE) + badge('status/avatar-default', BLUE).replace('status/avatar-default', '') + text(12, 14.3, 'c', 5.5, '#fff'))
    put('calbrowser/filter_tag_16', funnel(SLATE) + badge('#', AMBER))
    put('calbrowser/filter_text_16', funnel(SLATE) + badge('T', BLUE))
    put('calbrowser/filter_time_16', funnel(SLATE) + badge('t', GREEN))

    # contacts
    person = lambda c: adw('status/avatar-default', c)
    put('contacts/add_16', person(SLATE) + badge('plus', GREEN))
    put('contacts/edit_16', person(SLATE) + scaled(adw('actions/document-edit', AMBER), 0.6, 7, 7))
    put('contacts/remove_16', person(SLATE) + badge('minus', RED))
    put('contacts/quick_16', person(SLATE) + badge('!', AMBER))
    put('contacts/default_contact_image_48x30',
        '<rect width="48" height="30" rx="3" fill="#dde3ea"/>' + scaled(adw('status/avatar-default', '#8796a8'), 1.6, 11.2, 1.5),
        vw=48, vh=30)
    put('contacts/manager_enter_12', adw('actions/go-next', BLUE))
    put('contacts/status_yes_16', dot(GREEN))
    put('contacts/status_no_16', dot(RED))
    put('contacts/status_maybe_16', dot(AMBER))
    put('contacts/contact_7', person(SLATE))
    put('contacts/contact_grey_7', person('#a0a0a0'))
    put('contacts/contact_inverse_7', person(WHITE))
    put('contacts/contact_16', person(BLUE))
    put('contacts/sync_conflict_16', person(SLATE) + badge('warn', RED))
    put('contacts/sync_export_16', person(SLATE) + badge('open', BLUE))
    put('contacts/sync_import_16', person(SLATE) + '<circle cx="12" cy="12" r="4" fill="%s" stroke="#fff" stroke-width="0.8"/>'
        '<path d="M14 10l-4 4M13 14h-3v-3" fill="none" stroke="#fff" stroke-width="1.2"/>' % GREEN)
    put('contacts/sync_new_16', person(SLATE) + badge('plus', GREEN))
    put('contacts/sync_none_16', person(GREY))
    put('contacts/sync_warning_16', person(SLATE) + badge('warn', AMBER))

    # etc
    put('etc/bullet_3x9', '<circle cx="1.5" cy="4.5" r="1.5" fill="%s"/>' % SLATE, vw=3, vh=9)
    put('etc/orange_ball_16', dot('#f07c00'))
    put('etc/outlink_9', '<path d="M6 1.5H1.5v13h13V10" fill="none" stroke="%s" stroke-width="2"/>'
        '<path d="M8 8l6.5-6.5M9 1.5h5.5V7" fill="none" stroke="%s" stroke-width="2"/>' % (GREY, BLUE))
    put('etc/question_16', adw('status/dialog-question', BLUE))
    put('etc/question_hover_16', adw('status/dialog-question', BLUE_H))
    put('etc/question_12', adw('status/dialog-question', BLUE))
    put('etc/upgrade_16', adw('status/software-update-available', GREEN))
    put('etc/upgrade_32', adw('status/software-update-available', GREEN))
    put('etc/message_log_16', adw('mimetypes/text-x-generic', SLATE))
    put('etc/clear_messagelog_16', adw('mimetypes/text-x-generic', SLATE) + badge('x', RED))
    put('etc/loading_16', adw('status/content-loading', BLUE))
    put('etc/loading_finished_16', adw('emblems/emblem-ok', GREEN))
    put('etc/add_tag_16', '<path d="M1 2v5l7 7 6-6-7-7H2z" fill="%s"/><circle cx="4" cy="4.5" r="1.2" fill="#fff"/>' % AMBER + badge('plus', GREEN))
    put('etc/location_16', adw('actions/mark-location', RED))
    put('etc/edit_12', adw('actions/document-edit', GREY))
    put('etc/edit_hover_12', adw('actions/document-edit', AMBER_H))
    put('etc/new_ellipsis_7', '<circle cx="2" cy="12" r="1.6" fill="%s"/><circle cx="8" cy="12" r="1.6" fill="%s"/>'
        '<circle cx="14" cy="12" r="1.6" fill="%s"/>' % (SLATE, SLATE, SLATE))
    put('etc/duskane_add_16', adw('places/network-server', SLATE) + badge('plus', GREEN))
    put('etc/duskane_add_24', adw('places/network-server', SLATE) + badge('plus', GREEN))
    put('etc/duskane_open_24', adw('places/network-server', SLATE) + badge('open', BLUE))
    put('etc/ampm_14', '<rect x="0.5" y="0.5" width="15" height="15" rx="3" fill="%s"/>' % SLATE
        + text(8, 7, 'AM', 5.5, '#fff') + text(8, 14, 'PM', 5.5, '#ffd27a'))
    put('etc/datechooser_16x13', calendar_page(BLUE), vw=16, vh=16)
    put('etc/colors_16', '<circle cx="5.5" cy="6" r="4" fill="#e53935"/><circle cx="10.5" cy="6" r="4" fill="#43a047" fill-opacity="0.85"/>'
        '<circle cx="8" cy="10.5" r="4" fill="#1e88e5" fill-opacity="0.85"/>')
    for name, colour in (('busy', '#2f6fb8'), ('free', '#ffffff'), ('ooo', '#7b1fa2'), ('tentative', '#9ec3ea')):
        put('etc/outlook_%s_12' % name, '<rect x="1" y="1" width="14" height="14" rx="2" fill="%s" stroke="#5a5a5a"/>' % colour
            + ('<path d="M1 15L15 1" stroke="#2f6fb8" stroke-width="2"/>' if name == 'tentative' else ''))

    # icons
    put('icons/brelvo_16', brand_square('brelvo'))
    for kind in ('ical', 'google', 'outlook', 'thirtyboxes', 'appleical', 'hub'):
        for size in (16, 24):
            put('icons/%s_%d' % (kind, size), brand_square(kind))
    for size in (16, 24):
        put('icons/sync_%d' % size, adw('actions/view-refresh', BLUE))
        put('icons/share_%d' % size, adw('emblems/emblem-shared', GREEN))
    put('icons/cal_16', calendar_page(BLUE))
    put('icons/pst_16', adw('mimetypes/x-office-document', '#0a64ad') + badge('O', '#0a64ad'))
    for size in (14, 16, 24):
        put('icons/facebook_%d' % size, brand_square('facebook'))

    # logo
    def lg(path, w, h, name, sub, colour):
        put(path, logo(w, h, name, sub, colour).split('\n', 2)[2].rsplit('</svg>', 1)[0], vw=w, vh=h)

    def sp(path, title, sub, colour):
        put(path, splash(440, 163, title, sub, colour).split('\n', 2)[2].rsplit('</svg>', 1)[0], vw=440, vh=163)

    lg('logo/calendar_180x67', 180, 67, 'Brelvo', 'Calendar', '#2f5a8a')
    lg('logo/calendar_80x34', 80, 34, 'Brelvo', 'Calendar', '#2f5a8a')
    lg('logo/calendar_pro_156x67', 156, 67, 'Brelvo', 'Calendar Pro', '#5a2f8a')
    sp('logo/calendar_apps_splash_440x163', 'Brelvo', 'Calendar Apps', '#5a2f8a')
    sp('logo/calendar_splash_440x163', 'Brelvo Calendar', 'Your calendars in one place', '#2f5a8a')
    lg('logo/calendar_top_right_75x32', 75, 32, 'Brelvo', 'Calendar', '#2f5a8a')
    lg('logo/calendar_top_right_86x32', 86, 32, 'Brelvo', 'Calendar', '#2f5a8a')
    lg('logo/calendar_pro_top_right_75x32', 75, 32, 'Brelvo', 'Pro', '#5a2f8a')
    lg('logo/calendar_toast_30x19', 30, 19, '', '', '#2f5a8a')
    put('logo/calendar_print_64', '<rect width="16" height="16" fill="#ffffff"/>' + calendar_page('#2f5a8a', 'B'))
    put('logo/calendar_app_32', '<rect x="0.5" y="0.5" width="15" height="15" rx="3.5" fill="#2f5a8a"/>' + brelvo_mark(8, 8, 4.5))
    lg('logo/zovadiv_180x72', 180, 72, 'Brelvo', 'Vuzivad', '#2f6fb8')
    lg('logo/zovadiv_80x34', 80, 34, 'Brelvo', 'Vuzivad', '#2f6fb8')
    put('logo/zovadiv_app_32', '<rect x="0.5" y="0.5" width="15" height="15" rx="3.5" fill="#2f6fb8"/>' + brelvo_mark(8, 8, 4.5))
    sp('logo/zovadiv_splash_440x163', 'Brelvo Vuzivad', 'Keeps your calendars in step', '#2f6fb8')
    lg('logo/zovadiv_top_right_75x32', 75, 32, 'Brelvo', 'Vuzivad', '#2f6fb8')
    lg('logo/hub_180x72', 180, 72, 'Brelvo', 'Hub', '#00897b')
    lg('logo/hub_80x34', 80, 34, 'Brelvo', 'Hub', '#00897b')
    put('logo/hub_app_16', brand_square('hub'))
    put('logo/hub_app_32', '<rect x="0.5" y="0.5" width="15" height="15" rx="3.5" fill="#00897b"/>' + brelvo_mark(8, 8, 4.5))
    sp('logo/hub_splash_440x163', 'Brelvo Hub', 'Share your calendars', '#00897b')

    # menu
    put('menu/agenda_16', adw('actions/view-list-bullet', BLUE))
    put('menu/day_16', calendar_page(BLUE, '1'))
    put('menu/week_16', calendar_page(BLUE, '7'))
    put('menu/month_16', calendar_page(BLUE, '31'))
    put('menu/export_16', adw('actions/document-send', BLUE))
    put('menu/contact_manager_16', adw('legacy/system-users', BLUE))
    put('menu/new_appointment_16', adw('actions/appointment-new', BLUE))
    put('menu/new_cal_16', calendar_page(BLUE) + badge('plus', GREEN))
    put('menu/new_contact_16', adw('actions/contact-new', BLUE))
    put('menu/new_group_16', adw('legacy/system-users', SLATE) + badge('plus', GREEN))
    put('menu/new_task_16', adw('status/task-due', BLUE) + badge('plus', GREEN))
    put('menu/pref_16', adw('categories/preferences-system', SLATE))
    put('menu/print_16', adw('actions/document-print', SLATE))
    put('menu/accounts_16', adw('legacy/system-users', SLATE))
    put('menu/dup_16', adw('actions/edit-copy', AMBER) + badge('x', RED))
    put('menu/sync_16', adw('actions/view-refresh', BLUE))
    put('menu/task_list_16', adw('actions/view-list-ordered', BLUE))

    # nav
    for name, glyph in (('left', 'actions/go-previous'), ('right', 'actions/go-next')):
        shadow = '<g transform="translate(0.6 0.8)" opacity="0.35">%s</g>' % adw(glyph, '#000000')
        put('nav/arrow_%s_24' % name, shadow + adw(glyph, SLATE))
        put('nav/arrow_%s_hover_24' % name, shadow + adw(glyph, BLUE_H))
        put('nav/arrow_%s1_24' % name, adw(glyph, SLATE))
        put('nav/arrow_%s1_hover_24' % name, adw(glyph, BLUE_H))
    put('nav/left_16', adw('actions/go-previous', SLATE))
    put('nav/right_16', adw('actions/go-next', SLATE))
    put('nav/today_16', calendar_page(RED, '\u2022'))
    put('nav/today_hover_16', calendar_page(RED_H, '\u2022'))
    put('nav/today_12', calendar_page(RED, '\u2022'))

    # prefs
    for size in (24, 32):
        put('prefs/general_%d' % size, adw('categories/preferences-system', SLATE))
        put('prefs/network_%d' % size, adw('legacy/preferences-system-network', BLUE))
        put('prefs/event_%d' % size, adw('actions/appointment-new', BLUE))
        put('prefs/view_%d' % size, adw('actions/view-grid', BLUE))
        put('prefs/duplication_%d' % size, adw('actions/edit-copy', AMBER))
        put('prefs/sync_%d' % size, adw('actions/view-refresh', BLUE))
    put('prefs/account_24', adw('legacy/system-users', SLATE))

    # render
    put('render/blank_icon_8', '')
    xmark = lambda c, w=2.5: '<path d="M3 3l10 10M13 3L3 13" stroke="%s" stroke-width="%g"/>' % (c, w)
    put('render/clear_8', '<circle cx="8" cy="8" r="7.5" fill="%s"/>' % GREY + xmark('#fff', 2.2))
    put('render/clear_hover_8', '<circle cx="8" cy="8" r="7.5" fill="%s"/>' % RED + xmark('#fff', 2.2))
    put('render/close_16', adw('ui/window-close', GREY))
    put('render/close_8', xmark(GREY))
    put('render/close_hover_8', xmark(RED))
    put('render/whiteclose_8', xmark(WHITE))
    put('render/whiteclose_hover_8', xmark('#ffd0cc'))
    put('render/closex_8', xmark(SLATE, 3))
    put('render/multiday_left_8', '<path d="M12 2L4 8l8 6z" fill="%s"/>' % SLATE)
    put('render/multiday_leftwhite_8', '<path d="M12 2L4 8l8 6z" fill="#ffffff"/>')
    put('render/multiday_right_8', '<path d="M4 2l8 6-8 6z" fill="%s"/>' % SLATE)
    put('render/multiday_rightwhite_8', '<path d="M4 2l8 6-8 6z" fill="#ffffff"/>')
    put('render/nofit_8', '<circle cx="3" cy="8" r="2" fill="%s"/><circle cx="8" cy="8" r="2" fill="%s"/><circle cx="13" cy="8" r="2" fill="%s"/>' % (SLATE, SLATE, SLATE))
    put('render/nofit_hover_7', '<circle cx="3" cy="8" r="2" fill="%s"/><circle cx="8" cy="8" r="2" fill="%s"/><circle cx="13" cy="8" r="2" fill="%s"/>' % (BLUE_H, BLUE_H, BLUE_H))
    put('render/recur_16', adw('status/media-playlist-repeat', BLUE))
    put('render/reminder_7', adw('status/alarm', SLATE))
    put('render/reminder_grey_7', adw('status/alarm', '#a0a0a0'))
    put('render/reminder_inverse_7', adw('status/alarm', WHITE))
    put('render/repeat_7', adw('status/media-playlist-repeat', SLATE))
    put('render/repeat_grey_7', adw('status/media-playlist-repeat', '#a0a0a0'))
    put('render/repeat_inverse_7', adw('status/media-playlist-repeat', WHITE))

    # task
    ring = lambda c: '<circle cx="8" cy="8" r="6.5" fill="none" stroke="%s" stroke-width="2"/>' % c
    put('task/blocked_12', '<circle cx="8" cy="8" r="7" fill="%s"/><path d="M4 8h8" stroke="#fff" stroke-width="2.5"/>' % RED)
    put('task/complete_12', '<circle cx="8" cy="8" r="7" fill="%s"/><path d="M4.5 8.2l2.4 2.4 4.6-4.8" fill="none" stroke="#fff" stroke-width="2"/>' % GREEN)
    put('task/deferred_12', ring(AMBER) + '<path d="M8 4v4.5l3 2" fill="none" stroke="%s" stroke-width="1.8"/>' % AMBER)
    put('task/in_progress_12', ring(BLUE) + '<path d="M8 1.5a6.5 6.5 0 0 1 0 13z" fill="%s"/>' % BLUE)
    put('task/not_started_12', ring(GREY))
    put('task/task_7', '<rect x="1.5" y="1.5" width="13" height="13" rx="2" fill="none" stroke="%s" stroke-width="2.5"/>' % SLATE)
    put('task/task_16', adw('status/task-due', BLUE))
    put('task/task_low_12', '<path d="M8 14l-5-6h3V2h4v6h3z" fill="%s"/>' % BLUE)
    put('task/task_normal_12', '<rect x="2" y="6" width="12" height="4" rx="1" fill="%s"/>' % GREY)
    put('task/task_high_12', '<path d="M8 2l5 6h-3v6H6V8H3z" fill="%s"/>' % RED)

    # toolbar
    for size in (16, 24, 32):
        put('toolbar/help_%d' % size, adw('legacy/help-browser', BLUE))
    for size in (16, 32):
        put('toolbar/minimize_%d' % size, adw('ui/window-minimize', SLATE))
        put('toolbar/pref_%d' % size, adw('categories/preferences-system', SLATE))
    put('toolbar/accounts_16', adw('legacy/system-users', SLATE))
    put('toolbar/sync_24', adw('actions/view-refresh', BLUE))
    put('toolbar/sync_32', adw('actions/view-refresh', BLUE))
    put('toolbar/dup_32', adw('actions/edit-copy', AMBER) + badge('x', RED))
    put('toolbar/new_connector_32', calendar_page(BLUE) + badge('sync', GREEN))
    put('toolbar/new_sharecal_32', calendar_page(BLUE) + badge('share', GREEN))
    put('toolbar/new_subscribecal_32', calendar_page(BLUE) + '<circle cx="12" cy="12" r="4" fill="%s" stroke="#fff" stroke-width="0.8"/>'
        '<path d="M14 10l-4 4M13 14h-3v-3" fill="none" stroke="#fff" stroke-width="1.2"/>' % GREEN)
    put('toolbar/account_manager_32', adw('legacy/system-users', SLATE) + scaled(adw('categories/preferences-system', AMBER), 0.5, 8, 8))
    put('toolbar/new_account_32', adw('status/avatar-default', SLATE) + badge('plus', GREEN))
    put('toolbar/agenda_view_32', adw('actions/view-list-bullet', BLUE))
    put('toolbar/calendar_sync_32', calendar_page(BLUE) + badge('sync', BLUE))
    put('toolbar/day_view_32', calendar_page(BLUE, '1'))
    put('toolbar/month_view_32', calendar_page(BLUE, '31'))
    put('toolbar/new_appointment_32', adw('actions/appointment-new', BLUE))
    put('toolbar/new_calendar_32', calendar_page(BLUE) + badge('plus', GREEN))
    put('toolbar/new_task_32', adw('status/task-due', BLUE) + badge('plus', GREEN))
    put('toolbar/print_32', adw('actions/document-print', SLATE))
    put('toolbar/task_list_32', adw('actions/view-list-ordered', BLUE))
    put('toolbar/today_32', calendar_page(RED, '\u2022'))
    put('toolbar/week_view_32', calendar_page(BLUE, '7'))

    # tree
    put('tree/tree_16', adw('places/folder', AMBER))
    for size in (16, 24):
        put('tree/select_all_%d' % size, '<rect x="1.5" y="1.5" width="13" height="13" rx="2" fill="%s"/>'
            '<path d="M4.5 8.2l2.4 2.4 4.6-4.8" fill="none" stroke="#fff" stroke-width="2"/>' % BLUE)
        put('tree/deselect_all_%d' % size, '<rect x="1.5" y="1.5" width="13" height="13" rx="2" fill="#ffffff" stroke="%s" stroke-width="1.5"/>' % GREY)
    box = '<rect x="1.5" y="1.5" width="13" height="13" fill="#ffffff" stroke="%s" stroke-width="1.5"/>' % GREY
    put('tree/collapse_9', box + '<path d="M4 8h8" stroke="%s" stroke-width="2"/>' % SLATE)
    put('tree/expand_9', box + '<path d="M4 8h8M8 4v8" stroke="%s" stroke-width="2"/>' % SLATE)
    return r


def main():
    catalogue = [line.split('\t') for line in open(sys.argv[1]).read().splitlines()] if len(sys.argv) > 1 else None
    r = recipes()
    for path, (w, h, vw, vh, body) in sorted(r.items()):
        target = os.path.join(OUT, path + '.svg')
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, 'w', encoding='utf-8') as f:
            f.write(svg(w, h, body, vw, vh))
    if catalogue:
        missing = [p for _, p in catalogue if os.path.splitext(p)[0] not in r]
        print('missing recipes:', missing)
    print(len(r), 'images written')


if __name__ == '__main__':
    main()
